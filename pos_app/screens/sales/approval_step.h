// The step a recording dialog takes before it writes: who is signed in, and when they lack the
// permission, who approves in their place.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

class QWidget;

namespace pos::app {

class PosServices;
class Providers;

// The signed-in member's user id; refused as "role_not_allowed" when nobody is signed in.
std::string signedInStaffId(Providers& providers);

struct ApprovalStep {
    bool cancelled = false;                  // the approval was closed without an approver
    std::optional<std::string> approverId{}; // none when the member holds the permission
};

// The approval dialog's title, explanation and the button that closes it without an approver.
struct ApprovalTexts {
    QString title;
    QString body;
    QString dismiss;
};

// Asks for an approval over `owner` only when `staffId` lacks `permission`.
QCoro::Task<ApprovalStep> approveUnlessHeld(QWidget* owner, Providers& providers,
                                            PosServices& services, std::string staffId,
                                            std::string permission, ApprovalTexts texts);

} // namespace pos::app
