// A new password for a member: asked for and checked here, sent by the team screen.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"

#include <QString>

namespace pos::app {

// Answers the text of "new-password" as typed, untrimmed; none when cancelled. A password the
// team's rule refuses keeps the dialog open with the reason under the field, so nothing typed
// is lost.
class SetPasswordDialog : public ResultDialog<QString> {
    Q_OBJECT
public:
    explicit SetPasswordDialog(QWidget* owner);
};

} // namespace pos::app
