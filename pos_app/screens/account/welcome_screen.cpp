// The welcome screen: a step card with the two ways on (create an account, sign in), which it
// only reports to the gate, and the language menu for whoever cannot read the current one.
#include "pos_app/screens/account/welcome_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/hardware/language_menu.h"
#include "pos_app/ui/step_card.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

WelcomeScreen::WelcomeScreen(Providers& providers, QWidget* parent) : QWidget(parent)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* create =
        themedButton(QStringLiteral("welcome-create"), l.createAccountButton(), ButtonLook::filled);
    auto* signIn = themedButton(QStringLiteral("welcome-sign-in"), l.managerSignInButton(),
                                ButtonLook::outlined);
    connect(create, &QPushButton::clicked, this, &WelcomeScreen::createRequested);
    connect(signIn, &QPushButton::clicked, this, &WelcomeScreen::signInRequested);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Whoever sets the till up may not read the language it came up in.
    auto* language = new QWidget;
    auto* languageRow = new QHBoxLayout(language);
    languageRow->setContentsMargins(0, 0, 0, 0);
    languageRow->addStretch(1);
    languageRow->addWidget(new LanguageMenuButton(providers));
    layout->addWidget(new StepCard(
        l.welcomeTitle(),
        {column({paragraph(l.welcomeSubtitle(), TextRole::titleMedium), create, signIn}),
         language}));
}

} // namespace pos::app
