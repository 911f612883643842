// The business's staff grouped by role, with each member's status and last activity, and where
// owners and managers look after access: add an employee, suspend or reactivate a member, read
// the access history, see the permissions, set a new password and remove access.
#pragma once

#include "pos_app/screens/back_office/team/member_row.h"
#include "pos_app/state/providers.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QToolButton;

namespace pos::app {

class ManagerLoaderBase;
class ScreenWrite;

// "team-add" is always offered; each member's menu only where the signed-in user may act, and
// it is held disabled while one of its writes runs. Every write that changes access reloads the
// list; setting a password does not.
class TeamScreen : public QWidget {
    Q_OBJECT
public:
    using Choose =
        std::function<void(const TeamMember& member, MemberEntry entry, QToolButton* menu)>;

    explicit TeamScreen(Providers& providers, QWidget* parent = nullptr);

    // The page of a loaded list as `session` sees it. Public for the gallery.
    static QWidget* teamView(const AppLocalizations& l, const std::vector<TeamMember>& members,
                             const std::optional<ManagerSession>& session, const Choose& choose);

private:
    void choose(const TeamMember& member, MemberEntry entry, QToolButton* menu);
    QCoro::Task<> add();
    QCoro::Task<> remove(TeamMember member);
    QCoro::Task<> changeAccess(TeamMember member);
    QCoro::Task<> setPassword(TeamMember member);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
    Subscription m_session;
};

} // namespace pos::app
