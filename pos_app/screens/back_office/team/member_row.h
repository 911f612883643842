// One member of the team: the avatar, the name with the status, the role and e-mail, the last
// activity, a suspension's reason, and the menu of what the signed-in user may do to them.
#pragma once

#include "pos_app/screens/back_office/team/team_rules.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QToolButton;

namespace pos::app {

class AppLocalizations;

// The date of `time` on the local calendar, in the one form every list shows.
QString shortDate(const QDateTime& time);

// "member-<id>"; its status pill "status-<id>", the "You" pill "you-<id>", the lines
// "member-<id>-line", "-active" and "-reason", and the menu "member-menu-<id>" whose entries are
// "suspend-<id>" or "reactivate-<id>", "history-<id>", "permissions-<id>", "set-password-<id>"
// and "remove-<id>".
class MemberRow : public QWidget {
    Q_OBJECT
public:
    // Told the entry chosen and the menu's button, which its write holds disabled.
    using Choose = std::function<void(MemberEntry entry, QToolButton* menu)>;

    MemberRow(const AppLocalizations& l, const TeamMember& member, const MemberRights& rights,
              Choose choose, QWidget* parent = nullptr);

private:
    QWidget* lines(const AppLocalizations& l, const TeamMember& member, bool self);
    QToolButton* menu(const AppLocalizations& l, const TeamMember& member,
                      const std::vector<MemberEntry>& entries, Choose choose);
};

} // namespace pos::app
