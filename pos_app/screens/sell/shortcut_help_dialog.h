// The list of the till's keyboard shortcuts, opened by "?" or the keyboard button.
#pragma once

#include "pos_app/screens/till/till_dialog.h"

#include <QString>

#include <utility>
#include <vector>

namespace pos::app {

class AppLocalizations;

// The key texts and what each does, in the order the list shows them.
std::vector<std::pair<QString, QString>> shortcutRows(const AppLocalizations& l);

class ShortcutHelpDialog : public TillDialog {
    Q_OBJECT
public:
    explicit ShortcutHelpDialog(QWidget* owner);

    DialogClosed run() { return shownUntilClosed(); }
};

} // namespace pos::app
