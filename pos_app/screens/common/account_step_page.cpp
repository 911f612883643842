// Builds the account step page.
#include "pos_app/screens/common/account_step_page.h"

#include "pos_app/l10n/app_localizations.h"

#include <QPushButton>

namespace pos::app {
namespace {

QPushButton* backButton(std::function<void()> onBack)
{
    auto* back = new QPushButton;
    back->setObjectName(QStringLiteral("step-back"));
    back->setProperty("variant", QStringLiteral("text"));
    back->setText(AppLocalizations::of(back).back());
    QObject::connect(back, &QPushButton::clicked, back, std::move(onBack));
    return back;
}

} // namespace

AccountStepPage::AccountStepPage(const QString& title, QWidget* child, std::function<void()> onBack,
                                 QWidget* parent)
    : StepCard(title, {child, backButton(std::move(onBack))}, width, parent)
{
}

} // namespace pos::app
