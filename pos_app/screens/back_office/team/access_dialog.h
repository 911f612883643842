// The reason for suspending a member, which it needs, or for reactivating one, which it may
// have. The mode follows the member as loaded.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/back_office_clients.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace pos::app {

// Answers the trimmed reason ("access-reason"), possibly empty when reactivating; none when
// cancelled. Suspending ("access-confirm") waits for three characters after trimming.
class AccessDialog : public ResultDialog<QString> {
    Q_OBJECT
public:
    AccessDialog(QWidget* owner, const TeamMember& member);

    // The fewest characters a suspension's reason has, blanks around it not counted.
    static constexpr int shortestReason = 3;
    static constexpr int reasonLimit = 500;

private:
    void follow();

    bool m_suspending;
    QLineEdit* m_reason;
    QPushButton* m_confirm;
};

} // namespace pos::app
