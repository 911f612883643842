// The Z report of a shift just closed, over a page that is not the open-shift step: the person
// who closed sees the counted result wherever the till takes them next.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/pos_state.h"

namespace pos::app {

// Closes with true for "OK", with none when dismissed.
class ZReportDialog : public ResultDialog<bool> {
    Q_OBJECT
public:
    ZReportDialog(QWidget* owner, Providers& providers, ClosedShift shift);
};

} // namespace pos::app
