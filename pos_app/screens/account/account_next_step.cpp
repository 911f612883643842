// Next-step views by the flow's result.
#include "pos_app/screens/account/account_next_step.h"

#include "pos_app/screens/account/password_change.h"
#include "pos_app/screens/account/security_questions_view.h"
#include "pos_app/screens/account/two_factor_setup_view.h"

namespace pos::app {

// Maps the step a sign-in stopped at to a new view that continues it, or to null when there is
// nothing to show. The two functions form a chain: signInStepView handles the two-factor enrolment
// itself and leaves the other steps to accountNextStep.
QWidget* accountNextStep(Providers& providers, const std::optional<AccountStep>& step)
{
    if (!step)
        return nullptr;
    if (const auto* questions = std::get_if<SecurityQuestionsNeeded>(&*step))
        return new SecurityQuestionsView(providers, *questions);
    if (const auto* change = std::get_if<PasswordChangeNeeded>(&*step))
        return new RequiredPasswordChangeView(providers, *change);
    return nullptr;
}

QWidget* signInStepView(Providers& providers, const AccountStep& step)
{
    if (const auto* setup = std::get_if<TwoFactorSetupNeeded>(&step))
        return new TwoFactorSetupView(providers, *setup);
    // Here a null result also covers steps neither function knows.
    return accountNextStep(providers, step);
}

} // namespace pos::app
