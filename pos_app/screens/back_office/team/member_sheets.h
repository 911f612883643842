// What the team screen shows of one member without changing anything: the suspensions and
// reactivations of their access, and their permissions as the server names them.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/back_office_clients.h"

#include <vector>

namespace pos::app {

class AppLocalizations;
class Providers;

// Loads the member's history when shown ("access-history", its rows "access-event-<n>" from 1)
// and again on a retry. Closed by its button or from outside; it answers nothing.
class AccessHistorySheet : public ResultDialog<bool> {
    Q_OBJECT
public:
    AccessHistorySheet(QWidget* owner, Providers& providers, const TeamMember& member);

    // The rows of a loaded history, or its empty state. Public for the gallery.
    static QWidget* historyView(const AppLocalizations& l, const std::vector<AccessEvent>& events);
};

// Every permission of the member in a neutral pill, untranslated ("permission-<name>").
class PermissionsSheet : public ResultDialog<bool> {
    Q_OBJECT
public:
    PermissionsSheet(QWidget* owner, const TeamMember& member);
};

} // namespace pos::app
