// The customer groups screen.
#include "pos_app/screens/back_office/customers/customer_groups_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/action_icons.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/state/detached_task.h"

#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {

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
}

QWidget* CustomerGroupsScreen::groupList(const AllPages<CustomerGroup>& groups)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* list = new RowList(QStringLiteral("customer-groups"));
    const auto rowOf = [list](const QString& key) { return list->findChild<QWidget*>(key); };
    std::vector<RowEntry> rows;
    rows.push_back({.key = QStringLiteral("group-add"),
                    .title = l.custNewGroup(),
                    .onTap = [this, rowOf] { startDetached(addGroup(rowOf("group-add"))); },
                    .chevron = false});
    rows.push_back({.key = QStringLiteral("group-all"),
                    .title = l.custAllCustomers(),
                    .onTap = [this] { closePage(this); }});
    for (const CustomerGroup& group : groups.items) {
        const QString id = QString::fromStdString(group.id);
        const QString name = QString::fromStdString(group.name);
        const QString deleteKey = QStringLiteral("group-delete-") + id;
        rows.push_back({.key = QStringLiteral("group-") + id,
                        .title = name,
                        .subtitle = {l.custGroupCount(QString::number(group.customers))},
                        .onTap = [this, id] { closeWithResult(this, id); },
                        .actions = {{deleteKey, deleteIcon(), l.catDelete(),
                                     [this, id, name, deleteKey, rowOf] {
                                         startDetached(deleteGroup(id, name, rowOf(deleteKey)));
                                     }}}});
    }
    list->setRows(rows, {});
    return withCutShortNote(list, groups);
}

QCoro::Task<> CustomerGroupsScreen::addGroup(QWidget* trigger)
{
    const QPointer<CustomerGroupsScreen> self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    const auto typed = co_await formDialog(
        this, l.custNewGroup(),
        {{.key = QStringLiteral("name"), .label = l.accName(), .initialText = {}}});
    if (!typed || !self)
        co_return;
    const std::string name = typed->at(QStringLiteral("name")).toStdString();
    const bool saved = co_await runCall(
        this, m_providers,
        [name](const ManagerApi& api) -> QCoro::Task<> {
            co_await customers_api::addGroup(api, name);
        },
        {}, trigger);
    if (saved && self)
        self->m_loader->reload();
}

QCoro::Task<> CustomerGroupsScreen::deleteGroup(QString id, QString name, QWidget* trigger)
{
    const QPointer<CustomerGroupsScreen> self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    const bool confirmed =
        co_await confirmDialog(this, l.catDeleteNamed(name), {l.catDelete(), l.confirmKeep()});
    if (!confirmed || !self)
        co_return;
    const bool deleted = co_await runCall(
        this, m_providers,
        [id = id.toStdString()](const ManagerApi& api) -> QCoro::Task<> {
            co_await customers_api::deleteGroup(api, id);
        },
        {}, trigger);
    if (deleted && self)
        self->m_loader->reload();
}

} // namespace pos::app
