// The customers screen: the list found by a search and a group, a new customer added here, each
// row opening the customer's account as a page.
#include "pos_app/screens/back_office/customers/customers_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/customers/customer_forms.h"
#include "pos_app/screens/back_office/customers/customer_groups_screen.h"
#include "pos_app/screens/back_office/customers/customer_screen.h"
#include "pos_app/screens/back_office/customers/customer_texts.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/field_icon.h"
#include "pos_app/ui/icons.h"

#include <QLineEdit>
#include <QToolButton>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {

// Keeps the search text and the chosen group as members that the loader's fetch reads when it
// runs, so a change takes effect by setting the member first and calling reload() after it. The
// fetch hands back a page together with its query as one Listed, from which customerList() builds
// the rows and reads the further pages. Enter in the search field, a picked group and the callback
// given to an account page all end in the same reload.
void CustomersScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event comes each time the widget is shown again, not just once; the flag keeps a
    // later one from pulling the focus back to the search.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_searchField->setFocus();
    }
}

// Builds from the top down: title bar, search row, then the loader, which takes the remaining
// height. The button and search lambdas are connected before m_loader and m_write are set; that
// works because they read those members when they fire, not when they are made.
CustomersScreen::CustomersScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("customers-screen"));
    const AppLocalizations l = AppLocalizations::of(this);
    // The new-customer button stands in the title bar: floating over the list, it would cover
    // the balance at the end of the row under it.
    QVBoxLayout* body =
        framePage(
            this, l.accCustomers(),
            QList<QWidget*>{iconButton(appIcon(Icon::personAdd), l.accNewCustomer(),
                                       QStringLiteral("customer-add"),
                                       [this] { startTask(this, m_providers, addCustomer()); }),
                            iconButton(appIcon(Icon::twoPeople), l.custGroups(),
                                       QStringLiteral("customer-groups"),
                                       [this] { startTask(this, m_providers, pickGroup()); })})
            .body;

    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("customer-search"));
    m_searchField->setPlaceholderText(l.accSearchCustomers());
    m_searchField->setAccessibleName(l.accSearchCustomers());
    addFieldIcon(m_searchField, appIcon(Icon::search), QLineEdit::LeadingPosition);
    // The list follows Enter, not each key: text typed but not entered stays out of m_search, and
    // a reload from elsewhere still uses the last entered search. Trimming makes a search of
    // blanks the same as an empty one.
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        m_search = m_searchField->text().trimmed();
        m_loader->reload();
    });
    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(16, 0, 16, 8);
    searchRow->addWidget(m_searchField);
    body->addLayout(searchRow);

    m_loader = new ManagerLoader<Listed>(
        providers,
        [self = QPointer(this)](const ManagerApi& api) -> QCoro::Task<std::optional<Listed>> {
            // The loader asks once the client is there, when this screen may have gone.
            if (!self)
                co_return std::nullopt;
            // Search and group are copied into the coroutine's own query before the co_await, so
            // nothing after it touches the screen, which may be deleted while the request is under
            // way.
            customers_api::CustomerQuery query{self->m_search.toStdString(), std::nullopt};
            if (self->m_groupId)
                query.groupId = self->m_groupId->toStdString();
            // The query is passed here and moved into Listed only once the answer is in; moving it
            // earlier would send an emptied search.
            ResultPage<CustomerRow> page = co_await customers_api::customers(api, query);
            co_return Listed{std::move(query), std::move(page)};
        },
        [this](const Listed& listed, std::function<void()>) {
            return scrolledBody(customerList(listed), listColumn());
        });
    body->addWidget(m_loader, 1);
    // Made after the loader because it takes that pointer. The add button is looked up by object
    // name whenever the callback runs, so the name must stay the same as in the title bar above.
    m_write = new ScreenWrite(
        this, providers,
        [this] { return QList<QWidget*>{findChild<QWidget*>(QStringLiteral("customer-add"))}; },
        m_loader);
}

QWidget* CustomersScreen::customerList(const Listed& listed)
{
    // The closure holds its own copy of the query, so a further page belongs to the list on show
    // even if m_search or m_groupId has changed since that list was read.
    return pagedRowList<CustomerRow>(
        m_providers, QStringLiteral("customers"), listed.page,
        [query = listed.query](const ManagerApi& api, int page) {
            return customers_api::customers(api, query, page);
        },
        [this](const CustomerRow& row) { return customerRow(row); },
        AppLocalizations::of(this).accNoCustomers());
}

RowEntry CustomersScreen::customerRow(const CustomerRow& customer)
{
    const QString id = QString::fromStdString(customer.id);
    const QString name = QString::fromStdString(customer.name);
    // Key and title come from the name, but the tap carries the id, so two customers of the same
    // name each open their own account. The balance is tested for being there, not for its value:
    // a missing one leaves the end of the row blank, while a zero is still written out.
    return {.key = QStringLiteral("customer-") + name,
            .title = name,
            .subtitle = {contactLine(customer)},
            .trailing = customer.balance ? formattedAmount(*customer.balance) : QString(),
            .onTap = [this, id] { openCustomer(id); }};
}

void CustomersScreen::openCustomer(const QString& id)
{
    // An invoice, a void or a payment on the account page can change the balance in the row, hence
    // the reload. The guard is needed because the callback may run after this screen is gone.
    const QPointer<CustomersScreen> self(this);
    push(this, new CustomerScreen(m_providers, id), [self] {
        if (self)
            self->m_loader->reload();
    });
}

QCoro::Task<> CustomersScreen::pickGroup()
{
    const QPointer<CustomersScreen> self(this);
    std::optional<QString> picked =
        co_await pushForResult<QString>(this, new CustomerGroupsScreen(m_providers));
    // The screen may have been deleted during the wait, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    // The result is stored as it comes, empty included: with no group held, the fetch leaves
    // groupId unset and the list is not narrowed by group.
    m_groupId = std::move(picked);
    m_loader->reload();
}

QCoro::Task<> CustomersScreen::addCustomer()
{
    // Shared by the two steps below: `first` fills it from the form and `call` sends it. Each
    // closure holds a reference, so the object lives as long as either of them.
    const auto customer = std::make_shared<customers_api::NewCustomer>();
    co_await m_write->run({.call = [customer](const ManagerApi& api) -> QCoro::Task<> {
                               co_await customers_api::addCustomer(api, *customer);
                           },
                           .first = [this, customer]() -> QCoro::Task<bool> {
                               const AppLocalizations l = AppLocalizations::of(this);
                               const auto answer =
                                   co_await askForm(this, l.accNewCustomer(), newCustomerForm(l));
                               // Without an answer from the form, nothing is copied into the
                               // shared customer and `first` reports false.
                               if (!answer)
                                   co_return false;
                               *customer = newCustomerOf(*answer);
                               co_return true;
                           }});
}

} // namespace pos::app
