// The view of the step an account sign-in stops at before it is complete: the security
// questions or a required password change. Every account view that continues a sign-in shows
// it in its own place.
#pragma once

#include "pos_app/state/account_providers.h"

#include <optional>

class QWidget;

namespace pos::app {

// Null for no step and for every step that needs no view here (a completed sign-in moves the
// gates above on by itself).
QWidget* accountNextStep(Providers& providers, const std::optional<AccountStep>& step);
// What follows a registration or a sign-in: also the first two-factor enrolment.
QWidget* signInStepView(Providers& providers, const AccountStep& step);

} // namespace pos::app
