// The approval step of the sales history's dialogs.
#include "pos_app/screens/sales/approval_step.h"

#include "pos_app/screens/till/approval_dialog.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/staff_session.h"
#include "pos_core/rule_violation.h"

namespace pos::app {

// Names the signed-in staff member, throwing a rule violation when there is none, and settles
// whether a permission needs somebody else's approval by looking it up and opening the approval
// dialog if it is missing.
std::string signedInStaffId(Providers& providers)
{
    const auto& session = providers.read(staffSessionProvider);
    if (!session)
        throw core::RuleViolation(core::rule_code::roleNotAllowed);
    return session->userId;
}

QCoro::Task<ApprovalStep> approveUnlessHeld(QWidget* owner, Providers& providers,
                                            PosServices& services, std::string staffId,
                                            std::string permission, ApprovalTexts texts)
{
    // `permission` and `texts` are taken by value because they are used after this wait, when the
    // caller's temporaries may be gone. staffId is not needed again and is moved.
    const auto held = co_await services.records().permissionsOf(std::move(staffId));
    if (held.contains(permission))
        co_return ApprovalStep{};
    const auto approver = co_await (new ApprovalDialog(owner, providers, permission, texts.title,
                                                       texts.body, texts.dismiss))
                              ->run();
    if (!approver)
        co_return ApprovalStep{.cancelled = true};
    co_return ApprovalStep{.approverId = approver->userId};
}

} // namespace pos::app
