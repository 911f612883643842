// The list of the till's keyboard shortcuts, opened by "?" or the keyboard button.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"

namespace pos::app {

class ShortcutHelpDialog : public ScreenDialog {
    Q_OBJECT
public:
    explicit ShortcutHelpDialog(QWidget* owner);

    DialogClosed run() { return shownUntilClosed(); }
};

} // namespace pos::app
