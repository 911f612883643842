// The team screen and its flows.
#include "pos_app/screens/back_office/team/team_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/page_intro.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/team/access_dialog.h"
#include "pos_app/screens/back_office/team/add_member_dialog.h"
#include "pos_app/screens/back_office/team/member_sheets.h"
#include "pos_app/screens/back_office/team/set_password_dialog.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/business_access.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_empty_state.h"
#include "pos_app/ui/va_section_header.h"
#include "pos_app/ui/va_status_pill.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// Shows the team in groups and runs what is chosen on a member. The loader fetches the members,
// teamView sorts them into the groups of the table below, and each MemberRow reports a choice back
// to choose(), which opens a sheet or starts a coroutine. Suspending, reactivating, removing and
// setting a password go through the one ScreenWrite, which is given a question to ask first and
// the call to make. Adding is separate: its dialog creates the account itself, and the screen then
// announces it and reloads.
struct GroupLook {
    TeamGroup group;
    const char* key;
    // A pointer to the localization method rather than a text lets the table be constant and free
    // of any language; the title is fetched when a group is built.
    QString (AppLocalizations::*title)() const;
};

// The order here is the order on screen, and the key becomes the group's object name. Each
// TeamGroup needs an entry, since teamView walks this table and members of a group left out would
// not appear.
constexpr GroupLook groupLooks[] = {
    {TeamGroup::managers, "team-managers", &AppLocalizations::teamGroupManagers},
    {TeamGroup::sales, "team-sales", &AppLocalizations::teamGroupSales},
    {TeamGroup::other, "team-other", &AppLocalizations::teamGroupOther},
};

// A section header with the group's count, then one card of its rows.
QWidget* groupOf(const AppLocalizations& l, const GroupLook& look,
                 const std::vector<const TeamMember*>& members,
                 const std::optional<ManagerSession>& session, const TeamScreen::Choose& choose)
{
    const QString key = QString::fromLatin1(look.key);
    auto* group = new QWidget;
    group->setObjectName(key);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(8);
    auto* count = new ThemedText(QString::number(members.size()), TextRole::labelLarge,
                                 ColorRef::role(&ColorScheme::onSurfaceVariant));
    count->setObjectName(key + QStringLiteral("-count"));
    column->addWidget(new VaSectionHeader((l.*look.title)(), count));
    auto* card = new RoundedBox(ColorRef::role(&ColorScheme::surfaceContainerLowest), 12);
    card->setBorder(ColorRef::role(&ColorScheme::outlineVariant));
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const TeamMember* member : members) {
        // The layout also counts the dividers, but the test only asks whether a row came before,
        // so the first row gets none.
        if (rows->count() > 0)
            rows->addWidget(dividerLine());
        // The callback holds its own copy of the member, because the pointer leads into the list
        // handed over for this build while the menu can be used much later.
        rows->addWidget(
            new MemberRow(l, *member, rightsOver(*member, session),
                          [choose, member = *member](MemberEntry entry, QToolButton* menu) {
                              choose(member, entry, menu);
                          }));
    }
    column->addWidget(card);
    return group;
}

} // namespace

TeamScreen::TeamScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("team-screen"));
    const AppLocalizations l = AppLocalizations::of(this);
    QVBoxLayout* body = framePage(this, l.teamTitle()).body;
    auto* loader = new ManagerLoader<AllPages<TeamMember>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<AllPages<TeamMember>>> {
            co_return co_await team_api::members(api);
        },
        [this](const AllPages<TeamMember>& members, std::function<void()>) {
            // The session is read at each build, not captured when the screen is made, so the rows
            // and the help text follow whoever is signed in at that moment.
            QWidget* view = teamView(AppLocalizations::of(this), members.items,
                                     m_providers.read(managerSessionProvider),
                                     [this](const TeamMember& member, MemberEntry entry,
                                            QToolButton* menu) { choose(member, entry, menu); });
            return withCutShortNote(view, members);
        });
    // The pointer is stored before the session listener and the write below are set up, as both
    // use it.
    m_loader = loader;
    body->addWidget(loader, 1);
    // The rows offer what the signed-in user may do: a new session lays them out anew.
    m_session = providers.listen(managerSessionProvider, [this] { m_loader->reload(); });
    QToolButton* addButton = wideFloatingButton(this, appIcon(Icon::personAdd), l.addTeamMember(),
                                                QStringLiteral("team-add"),
                                                [this] { startTask(this, m_providers, add()); });
    // Created last because it needs the loader and the add button. All member changes share this
    // one object, and the loader is also what it reloads after a success unless the write
    // declines.
    m_write = new ScreenWrite(
        this, providers,
        [this, addButton] {
            return QList<QWidget*>{m_loader, addButton};
        },
        m_loader);
}

// Works from its arguments alone, so the same members and session give the same view. An empty
// team shows the introduction and the empty state, and the loop below then adds no group.
QWidget* TeamScreen::teamView(const AppLocalizations& l, const std::vector<TeamMember>& members,
                              const std::optional<ManagerSession>& session, const Choose& choose)
{
    // Counts only the members passed in, so when the list was cut short the number covers just
    // those that were read. At zero there is no pill.
    const auto suspended =
        std::ranges::count_if(members, [](const TeamMember& member) { return member.suspended; });
    QList<QWidget*> actions;
    if (suspended > 0) {
        auto* pill =
            new VaStatusPill(l.teamSuspendedCount(suspended), VaTone::danger, appIcon(Icon::block));
        pill->setObjectName(QStringLiteral("team-suspended-count"));
        actions.append(pill);
    }
    const QString help = businessAccess(session).owner() ? l.teamHelpOwner() : l.teamHelpManager();
    QList<QWidget*> parts{pageIntro(help, actions)};
    if (members.empty()) {
        auto* empty = new VaEmptyState(appIcon(Icon::groupPeople), l.teamEmpty());
        empty->setObjectName(QStringLiteral("team-empty"));
        parts.append(empty);
    }
    for (const GroupLook& look : groupLooks) {
        // These pointers lead into the caller's vector and are used only while the view is being
        // built; whatever lasts longer copies the member.
        std::vector<const TeamMember*> inGroup;
        // The one-argument groupOf is the rule that maps a role to a group; the longer one above
        // builds the widgets. Members keep their loaded order within a group, and a group without
        // members is left out entirely.
        for (const TeamMember& member : members)
            if (groupOf(member.role) == look.group)
                inGroup.push_back(&member);
        if (!inGroup.empty())
            parts.append(groupOf(l, look, inGroup, session, choose));
    }
    return scrolledBody(parts, centredColumn(900), 0);
}

// The button is ignored here, since the widgets for a write come from the list given to m_write.
// Each flow that changes something receives its own copy of the member.
void TeamScreen::choose(const TeamMember& member, MemberEntry entry, QToolButton*)
{
    switch (entry) {
    case MemberEntry::access:
        startTask(this, m_providers, changeAccess(member));
        return;
    case MemberEntry::history:
        // The sheet is passed as a parameter and not captured: a coroutine keeps its parameters in
        // its own frame, while captures would vanish with this temporary lambda at the first
        // suspension.
        startTask(this, m_providers, [](AccessHistorySheet* sheet) -> QCoro::Task<> {
            co_await sheet->run();
        }(new AccessHistorySheet(this, m_providers, member)));
        return;
    case MemberEntry::permissions:
        // The sheet is a parameter for the same reason as in the history case.
        startTask(this, m_providers, [](PermissionsSheet* sheet) -> QCoro::Task<> {
            co_await sheet->run();
        }(new PermissionsSheet(this, member)));
        return;
    case MemberEntry::password:
        startTask(this, m_providers, setPassword(member));
        return;
    case MemberEntry::remove:
        startTask(this, m_providers, remove(member));
        return;
    }
}

QCoro::Task<> TeamScreen::add()
{
    // The screen can be destroyed while the dialog is open, and the QPointer then turns null,
    // which a plain this would not reveal.
    const QPointer<TeamScreen> self(this);
    const std::optional<TeamMember> added =
        co_await (new AddTeamMemberDialog(this, m_providers))->run();
    // Both a cancelled dialog and a vanished screen end here, before anything touches this again.
    if (!added || !self)
        co_return;
    SnackBar::of(this)->showMessage(
        AppLocalizations::of(this).teamMemberAdded(QString::fromStdString(added->name)));
    m_loader->reload();
}

// The member is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait. The confirmation is the first step, and only its
// true answer lets the removal go ahead.
QCoro::Task<> TeamScreen::remove(TeamMember member)
{
    const QPointer<TeamScreen> self(this);
    co_await m_write->run({
        .call = [id = member.id](const ManagerApi& api) -> QCoro::Task<> {
            co_await team_api::remove(api, id);
        },
        .first = [self, name = QString::fromStdString(member.name)]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            // The screen is tested after the wait, so a confirmation given for a screen that has
            // since gone counts as a no.
            co_return co_await confirmDialog(self, l.removeAccessConfirm(nameIsolated(name)),
                                             {l.removeAccess(), l.confirmKeep()}) &&
                self;
        },
    });
}

QCoro::Task<> TeamScreen::changeAccess(TeamMember member)
{
    const QPointer<TeamScreen> self(this);
    // The direction is fixed once at the start, so the request and the message afterwards agree
    // even if the member's state is different by then.
    const bool suspending = !member.suspended;
    // The question writes the reason and the call reads it later. They are separate lambdas, so
    // they share one string on the heap that lives as long as either of them.
    const auto reason = std::make_shared<std::string>();
    co_await m_write->run({
        .call = [suspending, id = member.id, reason](const ManagerApi& api) -> QCoro::Task<> {
            // A suspension sends the reason as it was typed, even an empty one, while a
            // reactivation turns an empty text into no reason at all.
            if (suspending)
                co_await team_api::suspend(api, id, *reason);
            else
                co_await team_api::reactivate(
                    api, id, reason->empty() ? std::nullopt : std::optional(*reason));
        },
        .first = [self, member, reason]() -> QCoro::Task<bool> {
            const std::optional<QString> typed = co_await (new AccessDialog(self, member))->run();
            // No answer means the dialog was closed without one. Returning false here stops the
            // write before any request, with the shared reason still empty.
            if (!typed || !self)
                co_return false;
            *reason = typed->toStdString();
            co_return true;
        },
        .succeeded =
            [self, suspending, name = QString::fromStdString(member.name)] {
                // The news of this change replaces whatever the bar still says.
                const AppLocalizations l = AppLocalizations::of(self);
                SnackBar* bar = SnackBar::of(self);
                bar->dismiss();
                bar->showMessage(suspending ? l.teamSuspended(name) : l.teamReactivated(name));
            },
    });
}

// The success message is built before the first wait, while the screen certainly exists, so it
// needs no check later.
QCoro::Task<> TeamScreen::setPassword(TeamMember member)
{
    const QPointer<TeamScreen> self(this);
    // Carries the typed password from the question to the call, in the way changeAccess carries
    // its reason.
    const auto password = std::make_shared<std::string>();
    // This write declines the reload because no row shows anything about the password, so the list
    // would come back looking the same.
    co_await m_write->run({
        .call = [id = member.id, password](const ManagerApi& api) -> QCoro::Task<> {
            co_await team_api::setPassword(api, id, *password);
        },
        .done = AppLocalizations::of(this).newPasswordSet(
            nameIsolated(QString::fromStdString(member.name))),
        .first = [self, password]() -> QCoro::Task<bool> {
            const std::optional<QString> typed = co_await (new SetPasswordDialog(self))->run();
            // Cancelling the dialog or losing the screen ends the write here, so the call is not
            // made with the still empty string.
            if (!typed || !self)
                co_return false;
            *password = typed->toStdString();
            co_return true;
        },
        .reloadOnSuccess = false,
    });
}

} // namespace pos::app
