// The customer account screen.
#include "pos_app/screens/back_office/customers/customer_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/customers/customer_forms.h"
#include "pos_app/screens/back_office/customers/customer_texts.h"
#include "pos_app/screens/back_office/kit/action_icons.h"
#include "pos_app/screens/back_office/kit/disabled_while_running.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/local_day.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/minor_units.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/report_table_view.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/till/till_widgets.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

bool hasBalance(const Json& customer)
{
    return !memberOf(customer, "balance").is_null();
}

QPushButton* actionButton(const QString& text, const QString& key, bool filled)
{
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    button->setProperty("variant", filled ? QStringLiteral("filled") : QStringLiteral("outlined"));
    button->setAutoDefault(false);
    return button;
}

} // namespace

QCoro::Task<CustomerAccount> loadCustomerAccount(const ManagerApi& api, std::string customerId,
                                                 Providers& providers)
{
    CustomerAccount loaded;
    const Json answer =
        co_await api.getJson(ManagerApi::resourcePath(QStringLiteral("customers/"), customerId));
    loaded.customer = memberOf(answer, "data");
    if (!loaded.customer.is_object())
        throw core::TypeError("the customer is no object");
    if (!hasBalance(loaded.customer))
        co_return loaded;
    const QString id = QString::fromStdString(customerId);
    loaded.invoices = co_await readPage(api, QStringLiteral("customer-invoices"),
                                        {{QStringLiteral("customer_id"), id}});
    const QDate today = localToday(providers);
    loaded.period = {isoDate(QDate(today.year(), 1, 1)), isoDate(today)};
    const Json statement =
        co_await api.getJson(QStringLiteral("accounting/reports/customer-statement"),
                             ApiTexts{{QStringLiteral("customer_id"), id},
                                      {QStringLiteral("from"), loaded.period.from},
                                      {QStringLiteral("to"), loaded.period.to}});
    loaded.statement = memberOf(statement, "data");
    co_return loaded;
}

CustomerScreen::CustomerScreen(Providers& providers, QString customerId, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_customerId(customerId.toStdString())
{
    setObjectName(QStringLiteral("customer-screen"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).accCustomers()).body;
    m_loader = new ManagerLoader<CustomerAccount>(
        providers,
        [id = m_customerId,
         &providers](const ManagerApi& api) -> QCoro::Task<std::optional<CustomerAccount>> {
            co_return co_await loadCustomerAccount(api, id, providers);
        },
        [this](const CustomerAccount& loaded, std::function<void()>) {
            return scrolledBody(account(loaded), listColumn());
        });
    body->addWidget(m_loader, 1);
}

QWidget* CustomerScreen::account(const CustomerAccount& loaded)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* name = valueText(serverText(memberOf(loaded.customer, "name")), TextRole::headlineSmall);
    name->setObjectName(QStringLiteral("customer-heading"));
    column->addWidget(name);
    auto* contact = new ThemedText(contactLine(loaded.customer), TextRole::bodyMedium,
                                   ColorRef::role(&ColorScheme::onSurfaceVariant));
    contact->setObjectName(QStringLiteral("customer-contact"));
    column->addWidget(contact);
    if (loaded.invoices)
        column->addWidget(balanceBlock(loaded));
    return page;
}

QWidget* CustomerScreen::balanceBlock(const CustomerAccount& loaded)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* balance = new ThemedText(
        l.accBalanceIs(moneyInText(memberOf(loaded.customer, "balance"))), TextRole::titleMedium);
    balance->setObjectName(QStringLiteral("customer-balance"));
    column->addWidget(balance);

    auto* buttons = new QHBoxLayout;
    QPushButton* invoice =
        actionButton(l.accNewInvoice(), QStringLiteral("customer-invoice"), true);
    QPushButton* payment =
        actionButton(l.accRecordPayment(), QStringLiteral("customer-payment"), false);
    connect(invoice, &QPushButton::clicked, this,
            [this, invoice] { startDetached(newInvoice(invoice)); });
    connect(payment, &QPushButton::clicked, this,
            [this, payment] { startDetached(recordPayment(payment)); });
    buttons->addWidget(invoice);
    buttons->addWidget(payment);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto* heading = new ThemedText(l.accInvoices(), TextRole::titleMedium);
    heading->setObjectName(QStringLiteral("customer-invoices-heading"));
    column->addWidget(heading);
    column->addWidget(new PagedRowList(
        m_providers, QStringLiteral("customer-invoices"), QStringLiteral("customer-invoices"),
        {{QStringLiteral("customer_id"), QString::fromStdString(m_customerId)}}, *loaded.invoices,
        [this](const Json& row) { return invoiceRow(row); }, {}));

    if (loaded.statement.is_object()) {
        column->addSpacing(16);
        column->addWidget(new ReportTableView(statementInLanguage(
            loaded.statement, l, serverText(memberOf(loaded.customer, "name")), loaded.period)));
    }
    return block;
}

RowEntry CustomerScreen::invoiceRow(const Json& invoice)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const std::string id = serverText(memberOf(invoice, "id")).toStdString();
    const QString key = QStringLiteral("invoice-") + QString::fromStdString(id);
    const bool isVoid = !memberOf(invoice, "voided_at").is_null();
    const bool unpaid = minorUnits(memberOf(invoice, "paid")) == std::int64_t{0};
    RowEntry row{
        .key = key,
        .title = RowList::shownFacts({serverText(memberOf(invoice, "number")),
                                      ltrIsolated(serverText(memberOf(invoice, "invoice_date")))}),
        .subtitle = {l.accInvoiceLine(
            {.total = moneyInText(memberOf(invoice, "total")),
             .balance = moneyInText(memberOf(invoice, "balance")),
             .due = ltrIsolated(serverText(memberOf(invoice, "due_date")))})},
        .disabled = isVoid};
    if (!isVoid && unpaid) {
        const QString voidKey = key + QStringLiteral("-void");
        row.actions.push_back({voidKey, blockIcon(), l.accVoid(), [this, id, voidKey] {
                                   startDetached(voidInvoice(id, findChild<QWidget*>(voidKey)));
                               }});
    }
    return row;
}

QCoro::Task<> CustomerScreen::newInvoice(QWidget* trigger)
{
    const QPointer<CustomerScreen> self(this);
    const DisabledWhileRunning held(trigger);
    const AppLocalizations l = AppLocalizations::of(this);
    const auto answer = co_await askForm(this, l.accNewInvoice(), invoiceForm(l));
    if (!answer || !self)
        co_return;
    const Json body = invoiceBody(m_customerId, localToday(m_providers), *answer);
    const bool saved =
        co_await runCall(this, m_providers, [body](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(QStringLiteral("customer-invoices"), body);
        });
    if (self)
        self->written(saved);
}

QCoro::Task<> CustomerScreen::voidInvoice(std::string invoiceId, QWidget* trigger)
{
    const QPointer<CustomerScreen> self(this);
    const DisabledWhileRunning held(trigger);
    const auto reason = co_await askText(this, AppLocalizations::of(this).accVoidWhy(),
                                         AppLocalizations::of(this).back());
    if (!reason || !self)
        co_return;
    const Json body = {{"reason", reason->toStdString()}};
    const QString path = ManagerApi::resourcePath(QStringLiteral("customer-invoices/"), invoiceId,
                                                  QStringLiteral("/void"));
    const bool saved =
        co_await runCall(this, m_providers, [path, body](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(path, body);
        });
    if (self)
        self->written(saved);
}

QCoro::Task<> CustomerScreen::recordPayment(QWidget* trigger)
{
    const QPointer<CustomerScreen> self(this);
    const DisabledWhileRunning held(trigger);
    std::vector<LedgerAccount> accounts;
    const bool loaded =
        co_await runCall(this, m_providers, [&accounts](const ManagerApi& api) -> QCoro::Task<> {
            accounts = moneyAccountsOf(co_await loadAccounts(api));
        });
    if (!loaded || !self)
        co_return;
    const AppLocalizations l = AppLocalizations::of(this);
    const auto answer = co_await askForm(this, l.accRecordPayment(), paymentForm(l, accounts));
    if (!answer || !self)
        co_return;
    const Json body = paymentBody(m_customerId, *answer);
    const bool saved =
        co_await runCall(this, m_providers, [body](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(QStringLiteral("customer-receipts"), body);
        });
    if (self)
        self->written(saved);
}

void CustomerScreen::written(bool saved)
{
    if (saved)
        m_loader->reload();
}

} // namespace pos::app
