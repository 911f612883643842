// The team screen's member row.
#include "pos_app/screens/back_office/team/member_row.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/role_label.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/setup/staff_avatar.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/menu_placement.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_status_pill.h"
#include "pos_app/ui/va_tone.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Lays out one team member as a row, once, in the constructor; nothing updates it afterwards, so a
// changed member needs a new row. The avatar and the column of texts come first, then a menu
// button if menuEntries grants any entry. Each entry gets its icon, text and key from lookOf, and
// choosing one only calls the Choose callback with the entry and the button, so the row itself
// writes nothing to the server. Object names are built from the member's id and tell the same
// widgets of different rows apart.
struct EntryLook {
    QIcon icon;
    QString text;
    QString key; // before "-<id>"
};

// The access entry is one enumerator with two faces: the member's current state decides whether it
// reads as reactivate or suspend, so the label offers the opposite of that state.
EntryLook lookOf(const AppLocalizations& l, const TeamMember& member, MemberEntry entry)
{
    switch (entry) {
    case MemberEntry::access:
        return member.suspended
            ? EntryLook{appIcon(Icon::lock), l.teamReactivate(), QStringLiteral("reactivate")}
            : EntryLook{appIcon(Icon::block), l.teamSuspend(), QStringLiteral("suspend")};
    case MemberEntry::history:
        return {appIcon(Icon::historyClock), l.teamAccessHistory(), QStringLiteral("history")};
    case MemberEntry::permissions:
        return {appIcon(Icon::ruleList), l.teamPermissions(), QStringLiteral("permissions")};
    case MemberEntry::password:
        return {appIcon(Icon::passwordDots), l.setNewPassword(), QStringLiteral("set-password")};
    case MemberEntry::remove:
        // Removal leaves the switch for the return below it, which gives the function a value on
        // every path. An enumerator added without its own case would also end there and look like
        // removal.
        break;
    }
    return {appIcon(Icon::bin), l.removeAccess(), QStringLiteral("remove")};
}

// The initial is upper-cased, and a name that yields no first character shows "?" instead.
// Suspension replaces the primary colours with the danger tone, matching the status pill made in
// lines().
StaffAvatar* avatarOf(const TeamMember& member)
{
    const QString initial = firstCharacter(QString::fromStdString(member.name)).toUpper();
    auto* avatar = new StaffAvatar(initial.isEmpty() ? QStringLiteral("?") : initial);
    if (member.suspended) {
        const ToneColors danger = toneColors(VaTone::danger);
        avatar->setColors(danger.background, danger.foreground);
    } else
        avatar->setColors(ColorRef::role(&ColorScheme::primaryContainer),
                          ColorRef::role(&ColorScheme::primary));
    return avatar;
}

// The text is made without a parent; adding it to a layout gives it one, so each caller must place
// what it gets.
ThemedText* line(const QString& text, const QString& key, TextRole role, ColorRef color)
{
    auto* shown = new ThemedText(text, role, color);
    shown->setObjectName(key);
    return shown;
}

} // namespace

// The conversion to local time has to come before the date is taken: 23:30 UTC on the 4th is
// already the 5th at two hours ahead of UTC.
QString shortDate(const QDateTime& time)
{
    return shownDate(time.toLocalTime().date());
}

MemberRow::MemberRow(const AppLocalizations& l, const TeamMember& member,
                     const MemberRights& rights, Choose choose, QWidget* parent)
    : QWidget(parent)
{
    // The object name must be set before lines() runs, because lines() reads it back as the prefix
    // of its own keys: id "42" gives "member-42" and then "member-42-name".
    setObjectName(QStringLiteral("member-") + QString::fromStdString(member.id));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(16);
    row->addWidget(avatarOf(member), 0, Qt::AlignTop);
    row->addWidget(lines(l, member, rights.self), 1);
    // The signed-in user's own row and an owner's row get no entries, and so no button at all
    // rather than an empty menu.
    const std::vector<MemberEntry> entries = menuEntries(member, rights);
    if (!entries.empty())
        row->addWidget(menu(l, member, entries, std::move(choose)), 0, Qt::AlignVCenter);
}

// Returns the column without a parent; the constructor's layout adopts it. Only the "You" pill
// depends on who is signed in, the rest comes from the member alone.
QWidget* MemberRow::lines(const AppLocalizations& l, const TeamMember& member, bool self)
{
    const QString id = QString::fromStdString(member.id);
    const QString key = objectName();
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* heading = new QWidget;
    auto* flow = new FlowLayout(8, 4, false, heading);
    ThemedText* name = line(QString::fromStdString(member.name), key + QStringLiteral("-name"),
                            TextRole::titleSmall, {});
    name->setOwnDirection(true);
    flow->addWidget(name);
    auto* status = member.suspended ? new VaStatusPill(l.teamStatusSuspended(), VaTone::danger)
                                    : new VaStatusPill(l.teamStatusActive(), VaTone::success);
    status->setObjectName(QStringLiteral("status-") + id);
    flow->addWidget(status);
    if (self) {
        auto* you = new VaStatusPill(l.teamYou(), VaTone::info);
        you->setObjectName(QStringLiteral("you-") + id);
        flow->addWidget(you);
    }
    layout->addWidget(heading);

    ThemedText* roleLine =
        line(l.teamMemberLine({.role = roleLabel(l, member.role),
                               .email = ltrIsolated(QString::fromStdString(member.email))}),
             key + QStringLiteral("-line"), TextRole::bodySmall, muted);
    roleLine->setMaxLines(1);
    layout->addWidget(roleLine);
    // The time is optional and is read only once it is known to be there; a member without one
    // gets the text for never having been active.
    layout->addWidget(line(member.lastActiveAt ? l.teamLastActive(shortDate(*member.lastActiveAt))
                                               : l.teamNeverActive(),
                           key + QStringLiteral("-active"), TextRole::bodySmall, muted));
    // Both conditions count: a reason still carried by a member who is active again is not shown,
    // and a suspension without a reason adds no line.
    if (member.suspended && member.suspensionReason) {
        ThemedText* reason = line(
            l.teamSuspendedBecause(nameIsolated(QString::fromStdString(*member.suspensionReason))),
            key + QStringLiteral("-reason"), TextRole::bodySmall,
            toneColors(VaTone::danger).foreground);
        reason->setMaxLines(0);
        layout->addWidget(reason);
    }
    return column;
}

QToolButton* MemberRow::menu(const AppLocalizations& l, const TeamMember& member,
                             const std::vector<MemberEntry>& entries, Choose choose)
{
    const QString id = QString::fromStdString(member.id);
    QToolButton* button = iconButton(appIcon(Icon::moreHorizontal), l.teamActions(),
                                     QStringLiteral("member-menu-") + id, [] {});
    // With instant popup a press opens the menu and the button has no action of its own, which is
    // why it was given an empty handler.
    button->setPopupMode(QToolButton::InstantPopup);
    // The menu opens from the button itself; the arrow of a button with a menu says nothing.
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // QToolButton::setMenu does not take ownership, so the button is made the parent here and the
    // menu goes when the button does.
    auto* popup = new QMenu(button);
    popup->setObjectName(QStringLiteral("member-menu-") + id + QStringLiteral("-entries"));
    for (const MemberEntry entry : entries) {
        const EntryLook look = lookOf(l, member, entry);
        QAction* action = popup->addAction(look.icon, look.text);
        action->setObjectName(look.key + u'-' + id);
        // The handler keeps its own copies of the callback and the entry, since it runs long after
        // this method has returned. The button is the context object, so the connection ends with
        // it.
        connect(action, &QAction::triggered, button,
                [choose, entry, button] { choose(entry, button); });
    }
    keepMenuInWindow(popup, button);
    button->setMenu(popup);
    return button;
}

} // namespace pos::app
