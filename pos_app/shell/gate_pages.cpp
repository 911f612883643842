// Builds the gate's loading page and error card.
#include "pos_app/shell/gate_pages.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/error_message.h"
#include "pos_app/ui/progress_spinner.h"
#include "pos_app/ui/step_card.h"
#include "pos_app/ui/themed_text.h"

#include <QVBoxLayout>

namespace pos::app {

// Builds the two pages the gate shows while it has nothing else to show: a spinner with a line of
// text, and a card around an error's message. Both look their texts up once, while being built,
// and the code here does not replace them afterwards.
LoadingPage::LoadingPage(Awaited awaited, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loading-page"));
    const AppLocalizations l = AppLocalizations::of(this);
    auto* column = new QVBoxLayout(this);
    // This stretch and the equal one at the end share the spare height, which keeps the spinner
    // and text in the vertical middle.
    column->addStretch(1);
    column->addWidget(new ProgressSpinner, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto* text = new ThemedText(awaited == Awaited::store ? l.loadingStore() : l.loading(),
                                TextRole::bodyMedium);
    text->setObjectName(QStringLiteral("loading-text"));
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addStretch(1);
}

QWidget* makeErrorCard(std::exception_ptr error, QWidget* parent)
{
    // The card does not exist yet, so the language comes from the parent's locale, or from the
    // default locale when there is no parent.
    const AppLocalizations l = lookupAppLocalizations(parent ? parent->locale() : QLocale());
    auto* text = new ThemedText(errorMessage(l, error), TextRole::bodyMedium);
    text->setObjectName(QStringLiteral("error-card-message"));
    text->setMaxLines(0);
    auto* card = new StepCard(l.unexpectedError(), {text}, 440, parent);
    card->setObjectName(QStringLiteral("error-card"));
    return card;
}

} // namespace pos::app
