// A new password for a member: asked for here, checked and sent by the team screen.
#pragma once

#include "pos_app/screens/till/till_dialog.h"

#include <QString>

namespace pos::app {

// Answers the text of "new-password" as typed, untrimmed and unchecked; none when cancelled.
class SetPasswordDialog : public ResultDialog<QString> {
    Q_OBJECT
public:
    explicit SetPasswordDialog(QWidget* owner);
};

} // namespace pos::app
