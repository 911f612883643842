// Builds the account step page.
#include "pos_app/screens/common/account_step_page.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/ui/themed_button.h"

#include <QPushButton>

namespace pos::app {
namespace {

QPushButton* backButton(std::function<void()> onBack)
{
    QPushButton* back = themedButton(QStringLiteral("step-back"), QString(), ButtonLook::text);
    // The label comes second because the localizations are looked up through the button itself,
    // which must exist first.
    back->setText(AppLocalizations::of(back).back());
    // With the button as context, the connection and the callback it holds end when the button is
    // destroyed.
    QObject::connect(back, &QPushButton::clicked, back, std::move(onBack));
    return back;
}

} // namespace

// `width` is the class's static 480, so it can be passed before the base is constructed.
AccountStepPage::AccountStepPage(const QString& title, QWidget* child, std::function<void()> onBack,
                                 QWidget* parent)
    : StepCard(title, {child, backButton(std::move(onBack))}, width, parent)
{
}

} // namespace pos::app
