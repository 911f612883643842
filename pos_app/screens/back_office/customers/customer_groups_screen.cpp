// The customer groups screen: lists the groups, adds and deletes them, and hands the picked
// one back to the customer list as its filter.
#include "pos_app/screens/back_office/customers/customer_groups_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/icons.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {

// Loads the customer groups and shows them as rows, where a tap either starts a change or leaves
// the screen with an answer. The loader fetches the groups and hands them to groupList, which
// builds the rows afresh for each load. Adding and deleting both run through m_write, which asks
// the person first and then calls the server. A tap on a group closes the page with that group's
// id, while the row for all customers closes it without one. The loader has to exist before
// m_write, which is given its pointer.
CustomerGroupsScreen::CustomerGroupsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("customer-groups-screen"));
    const AppLocalizations l = AppLocalizations::of(this);
    QVBoxLayout* body = framePage(this, l.custGroups()).body;
    m_loader = new ManagerLoader<AllPages<CustomerGroup>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<AllPages<CustomerGroup>>> {
            co_return co_await customers_api::groups(api);
        },
        [this](const AllPages<CustomerGroup>& groups, std::function<void()>) {
            return scrolledBody(groupList(groups), listColumn());
        });
    body->addWidget(m_loader, 1);
    // Every row is held while a group is added or deleted: the reload after it makes new rows,
    // so nothing pressed meanwhile may still be asking about an old one.
    m_write = new ScreenWrite(
        this, providers,
        [this] {
            // Looked up by name on each call because a load replaces the list, so a kept pointer
            // could dangle. While no list is on the page, nothing is found and nothing is held.
            QList<QWidget*> held;
            if (auto* list = m_loader->findChild<QWidget*>(QStringLiteral("customer-groups")))
                held << list;
            return held;
        },
        m_loader);
}

// The two fixed rows come first whatever was loaded, so a group can still be added when there are
// none. Both the list and the note about a cut-short load come from the same pages.
QWidget* CustomerGroupsScreen::groupList(const AllPages<CustomerGroup>& groups)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* list = new RowList(QStringLiteral("customer-groups"));
    std::vector<RowEntry> rows;
    rows.push_back({.key = QStringLiteral("group-add"),
                    .title = l.custNewGroup(),
                    .onTap = [this] { startTask(this, m_providers, addGroup()); },
                    .chevron = false});
    rows.push_back({.key = QStringLiteral("group-all"),
                    .title = l.custAllCustomers(),
                    .onTap = [this] { closePage(this); }});
    // The id and name are copied into the handlers below, since these run on a later tap and must
    // not lean on the loaded data passed in by reference.
    for (const CustomerGroup& group : groups.items) {
        const QString id = QString::fromStdString(group.id);
        const QString name = QString::fromStdString(group.name);
        rows.push_back({.key = QStringLiteral("group-") + id,
                        .title = name,
                        .subtitle = {l.custGroupCount(QString::number(group.customers))},
                        .onTap = [this, id] { closeWithResult(this, id); },
                        .actions = {{QStringLiteral("group-delete-") + id, appIcon(Icon::bin),
                                     l.catDelete(), [this, id, name] {
                                         startTask(this, m_providers, deleteGroup(id, name));
                                     }}}});
    }
    list->setRows(rows, {});
    return withCutShortNote(list, groups);
}

QCoro::Task<> CustomerGroupsScreen::addGroup()
{
    // The dialog step writes the typed name here and the call step reads it; sharing it lets both
    // closures hold it across the waits.
    const auto name = std::make_shared<std::string>();
    co_await m_write->run(
        {.call = [name](const ManagerApi& api) -> QCoro::Task<> {
             co_await customers_api::addGroup(api, *name);
         },
         .first = [this, name]() -> QCoro::Task<bool> {
             const AppLocalizations l = AppLocalizations::of(this);
             const auto typed = co_await formDialog(
                 this, l.custNewGroup(),
                 {{.key = QStringLiteral("name"), .label = l.accName(), .initialText = {}}});
             // No answer means the dialog was left without saving, so the step answers false and
             // the name stays unset.
             if (!typed)
                 co_return false;
             *name = typed->at(QStringLiteral("name")).toStdString();
             co_return true;
         }});
}

// Takes both texts by value: the row that passed them may be gone once the list is rebuilt, while
// this coroutine is still suspended.
QCoro::Task<> CustomerGroupsScreen::deleteGroup(QString id, QString name)
{
    // The id is turned into the client's string type as it is captured, so the call has a copy of
    // its own. The name serves the question alone.
    co_await m_write->run({.call = [id = id.toStdString()](const ManagerApi& api) -> QCoro::Task<> {
                               co_await customers_api::deleteGroup(api, id);
                           },
                           .first = [this, name]() -> QCoro::Task<bool> {
                               const AppLocalizations l = AppLocalizations::of(this);
                               // The person's answer is passed straight on as the step's result,
                               // so choosing to keep the group ends the matter before the call.
                               co_return co_await confirmDialog(this, l.catDeleteNamed(name),
                                                                {l.catDelete(), l.confirmKeep()});
                           }});
}

} // namespace pos::app
