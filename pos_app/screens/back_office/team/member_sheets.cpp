// The access history and permissions sheets.
#include "pos_app/screens/back_office/team/member_sheets.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/team/member_row.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_empty_state.h"
#include "pos_app/ui/va_status_pill.h"
#include "pos_app/ui/va_tone.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Builds the two read-only dialogs about one member. The history is fetched by a ManagerLoader,
// whose result goes to historyView and from there, event by event, through eventRow and eventLook.
// The permissions need no request, as they are already in the member, and become pills in the
// constructor. Each dialog's button finishes with true, which only closes it: the team screen
// awaits the result and drops it.
constexpr int sheetWidth = 560;

struct EventLook {
    QString title;
    QIcon icon;
    VaTone tone;
};

// What each access change is called; one the server has newly added shows as sent, never as
// some other change.
EventLook eventLook(const AppLocalizations& l, const AccessEvent& event)
{
    switch (event.change) {
    case AccessChange::suspended:
        return {l.teamStatusSuspended(), appIcon(Icon::block), VaTone::danger};
    case AccessChange::reactivated:
        return {l.teamReactivatedEvent(), appIcon(Icon::lock), VaTone::success};
    case AccessChange::passwordReset:
        return {l.teamPasswordResetEvent(), appIcon(Icon::passwordDots), VaTone::info};
    // An unrecognised change leaves the switch for the fallback below, which shows the action text
    // untranslated in the neutral tone.
    case AccessChange::other:
        break;
    }
    return {QString::fromStdString(event.action), appIcon(Icon::historyClock), VaTone::neutral};
}

// The number serves only the object names: 1 gives "access-event-1", with "-title" and "-subtitle"
// added for its texts.
QWidget* eventRow(const AppLocalizations& l, const AccessEvent& event, int number)
{
    const EventLook look = eventLook(l, event);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("access-event-%1").arg(number));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(16);
    auto* icon = new ThemedIcon(look.icon, 24, toneColors(look.tone).foreground);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ThemedText(look.title, TextRole::bodyLarge);
    title->setObjectName(row->objectName() + QStringLiteral("-title"));
    texts->addWidget(title);
    // Date, actor and reason are each optional and are gathered in that order, so a missing one
    // leaves no gap: an event with a date and a reason but no actor passes two facts on. With none
    // of them the list is empty.
    std::vector<QString> facts;
    if (event.createdAt)
        facts.push_back(shortDate(*event.createdAt));
    if (event.actor)
        facts.push_back(l.teamBy(nameIsolated(QString::fromStdString(*event.actor))));
    if (event.reason)
        facts.push_back(QString::fromStdString(*event.reason));
    auto* subtitle = new ThemedText(RowList::shownFacts(facts), TextRole::bodySmall,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
    subtitle->setObjectName(row->objectName() + QStringLiteral("-subtitle"));
    subtitle->setMaxLines(0);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    return row;
}

} // namespace

// The owner supplies the language for the title because the base class is constructed before this
// object can be asked. The member is not kept; its name goes into the title and its id into the
// loader.
AccessHistorySheet::AccessHistorySheet(QWidget* owner, Providers& providers,
                                       const TeamMember& member)
    : ResultDialog(owner,
                   AppLocalizations::of(owner).teamHistoryOf(QString::fromStdString(member.name)),
                   sheetWidth)
{
    setObjectName(QStringLiteral("access-history-sheet"));
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* loader = new ManagerLoader<AllPages<AccessEvent>>(
        providers,
        [id = member.id](
            const ManagerApi& api) -> QCoro::Task<std::optional<AllPages<AccessEvent>>> {
            co_return co_await team_api::accessHistory(api, id);
        },
        [this](const AllPages<AccessEvent>& events, std::function<void()>) {
            // The language is looked up at each build instead of being captured from the
            // constructor, so a reload uses the one then in force.
            return withCutShortNote(historyView(AppLocalizations::of(this), events.items), events);
        });
    // A minimum height keeps the sheet from shrinking around little content, such as the empty
    // state.
    loader->setMinimumHeight(240);
    content()->addWidget(loader, 1);
    addAction(l.ok(), "access-history-close", true, [this] { finish(true); });
}

// Keeps the events in the order given, without sorting them. Either way the result has no parent,
// so the caller must place it.
QWidget* AccessHistorySheet::historyView(const AppLocalizations& l,
                                         const std::vector<AccessEvent>& events)
{
    if (events.empty()) {
        auto* empty = new VaEmptyState(appIcon(Icon::historyClock), l.teamNoHistory());
        empty->setObjectName(QStringLiteral("access-history-empty"));
        return empty;
    }
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("access-history"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (std::size_t i = 0; i < events.size(); ++i) {
        // A divider goes before every row but the first, so three events get two dividers and none
        // hangs at the end.
        if (i > 0)
            column->addWidget(dividerLine());
        column->addWidget(eventRow(l, events[i], int(i) + 1));
    }
    // The stretch takes up spare height, so a short history stays at the top instead of spreading
    // its rows out.
    column->addStretch(1);
    return list;
}

// There is no empty state here because menuEntries offers this sheet only for a member who has
// permissions; opened with none, it would show just the title and the button. The names are copied
// into the pills, so the member need not outlive the constructor.
PermissionsSheet::PermissionsSheet(QWidget* owner, const TeamMember& member)
    : ResultDialog(
          owner, AppLocalizations::of(owner).teamPermissionsOf(QString::fromStdString(member.name)),
          sheetWidth)
{
    setObjectName(QStringLiteral("permissions-sheet"));
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* pills = new QWidget;
    auto* flow = new FlowLayout(8, 8, false, pills);
    for (const std::string& permission : member.permissions) {
        const QString name = QString::fromStdString(permission);
        auto* pill = new VaStatusPill(name, VaTone::neutral);
        pill->setObjectName(QStringLiteral("permission-") + name);
        flow->addWidget(pill);
    }
    content()->addWidget(pills);
    addAction(l.ok(), "permissions-close", true, [this] { finish(true); });
}

} // namespace pos::app
