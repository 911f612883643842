// The question that starts a stock count: at which location.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/manager_session_notifier.h"

#include <QString>

#include <vector>

namespace pos::app {

// Titled "Start a count", the active locations in a drop-down ("count-location", the first one
// chosen), Cancel ("count-start-cancel") and "Start a count" ("count-start"), which answers the
// chosen location's id and is disabled while there is none.
class StartCountDialog : public ResultDialog<QString> {
    Q_OBJECT
public:
    // Every page read of the locations: a list cut short says so under the drop-down.
    StartCountDialog(QWidget* owner, const AllPages<Place>& places);
};

} // namespace pos::app
