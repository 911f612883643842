// A second staff member who holds a permission approves, with their own PIN, what the signed-in
// cashier may not do alone.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/staff_approval.h"

#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace pos::app {

class ErrorText;
class Providers;
class ThemedText;

class ApprovalDialog : public ResultDialog<StaffSession> {
    Q_OBJECT
public:
    static constexpr int pinLimit = 8;

    // Without a title, body or dismiss text, the discount approval's texts.
    ApprovalDialog(QWidget* owner, Providers& providers, std::string permission,
                   const std::optional<QString>& title = std::nullopt,
                   const std::optional<QString>& body = std::nullopt,
                   const std::optional<QString>& dismiss = std::nullopt);
    ~ApprovalDialog() override;

private:
    void showCandidates();
    void choose(const StaffMember& member);
    StaffMember currentRow(const StaffMember& chosen) const;
    QCoro::Task<> approve();

    Providers& m_providers;
    std::string m_permission;
    std::optional<StaffMember> m_member;
    Subscription m_staffChanges;
    QWidget* m_candidates;
    ThemedText* m_noCandidates;
    ThemedText* m_pinFor;
    QLineEdit* m_pin;
    QPushButton* m_approve;
    ErrorText* m_error;
};

} // namespace pos::app
