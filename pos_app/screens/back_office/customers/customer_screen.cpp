// One customer's account: loads the contact, balance, invoices and this year's statement, and
// writes a new invoice, a void or a payment received.
#include "pos_app/screens/back_office/customers/customer_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/customers/customer_forms.h"
#include "pos_app/screens/back_office/customers/customer_texts.h"
#include "pos_app/screens/back_office/kit/held_buttons.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/local_day.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/reason_first.h"
#include "pos_app/screens/back_office/kit/report_table_view.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {
// Loads one customer's account as a single value, draws it, and writes invoices, voids and
// payments against it. The loader runs loadCustomerAccount, whose requests follow one another, and
// passes the result to account, which adds the balance block when invoices were loaded. The
// buttons there and the action on an invoice row each start a coroutine that goes through m_write:
// a first step asks the person and fills a shared body, then the call sends it. m_write is given
// the loader, so it must be made after it.
QCoro::Task<CustomerAccount> loadCustomerAccount(const ManagerApi& api, std::string customerId,
                                                 Providers& providers)
{
    CustomerAccount loaded;
    loaded.customer = co_await customers_api::customer(api, customerId);
    // A customer without a balance ends the load after one request. Invoices and statement stay
    // unset, and account then shows just the name and the contact line.
    if (!loaded.customer.balance)
        co_return loaded;
    loaded.invoices = co_await customers_api::invoices(api, customerId);
    // The day is the till's local one. The range runs from the first of January to today, so on
    // New Year's Day both ends are the same day.
    const QDate today = localToday(providers);
    // Kept with the loaded data so that the statement is drawn with the very range it was asked
    // for, even if the day changes before it is shown.
    loaded.period = {isoDate(QDate(today.year(), 1, 1)), isoDate(today)};
    loaded.statement = co_await customers_api::statement(
        api, customerId, loaded.period.from.toStdString(), loaded.period.to.toStdString());
    co_return loaded;
}

// The id is kept as a std::string, the type the clients take, and the load below captures its own
// copy. The providers are captured by reference and so have to outlive the loader.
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
    // One write at a time for the account: every button of it is held while one runs, and a
    // payment or invoice whose answer was lost goes again under its first key.
    m_write = new ScreenWrite(
        this, providers, [this] { return buttonsIn(m_loader); }, m_loader);
}

// Called for each load, so the widgets here are new each time and no pointer to them is kept in
// the screen. Code that needs the buttons looks them up under the loader instead.
QWidget* CustomerScreen::account(const CustomerAccount& loaded)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* name = valueText(QString::fromStdString(loaded.customer.name), TextRole::headlineSmall);
    name->setObjectName(QStringLiteral("customer-heading"));
    column->addWidget(name);
    auto* contact = new ThemedText(contactLine(loaded.customer), TextRole::bodyMedium,
                                   ColorRef::role(&ColorScheme::onSurfaceVariant));
    contact->setObjectName(QStringLiteral("customer-contact"));
    column->addWidget(contact);
    // Invoices are set just when the customer has a balance, which makes this the test for both.
    // balanceBlock dereferences them without a test of its own.
    if (loaded.invoices)
        column->addWidget(balanceBlock(loaded));
    return page;
}

// Must be called with invoices loaded. The balance has a fallback of 0, but a load that reached
// the invoices has already found a balance.
QWidget* CustomerScreen::balanceBlock(const CustomerAccount& loaded)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* balance = new ThemedText(l.accBalanceIs(shownAmount(loaded.customer.balance.value_or(0))),
                                   TextRole::titleMedium);
    balance->setObjectName(QStringLiteral("customer-balance"));
    column->addWidget(balance);

    auto* buttons = new QHBoxLayout;
    QPushButton* invoice =
        themedButton(QStringLiteral("customer-invoice"), l.accNewInvoice(), ButtonLook::filled);
    QPushButton* payment = themedButton(QStringLiteral("customer-payment"), l.accRecordPayment(),
                                        ButtonLook::outlined);
    // A press starts its coroutine as a task tied to this screen, so the handler returns at once
    // and the form is awaited in the task.
    connect(invoice, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, newInvoice()); });
    connect(payment, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, recordPayment()); });
    buttons->addWidget(invoice);
    buttons->addWidget(payment);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto* heading = new ThemedText(l.accInvoices(), TextRole::titleMedium);
    heading->setObjectName(QStringLiteral("customer-invoices-heading"));
    column->addWidget(heading);
    // The page already loaded fills the list first; the callback fetches a further one by its
    // number. It holds its own copy of the customer's id, because it runs after this method has
    // returned.
    column->addWidget(pagedRowList<CustomerInvoice>(
        m_providers, QStringLiteral("customer-invoices"), *loaded.invoices,
        [id = m_customerId](const ManagerApi& api, int page) {
            return customers_api::invoices(api, id, page);
        },
        [this](const CustomerInvoice& row) { return invoiceRow(row); }, {}));

    // Tested on its own, apart from the invoices, because it is a separate optional part of the
    // loaded account.
    if (loaded.statement) {
        column->addSpacing(16);
        column->addWidget(new ReportTableView(statementInLanguage(
            *loaded.statement, l, QString::fromStdString(loaded.customer.name), loaded.period)));
    }
    return block;
}

RowEntry CustomerScreen::invoiceRow(const CustomerInvoice& invoice)
{
    const AppLocalizations l = AppLocalizations::of(this);
    // Copied out because the void action below runs on a later press and must not refer to the row
    // data passed in.
    const std::string id = invoice.id;
    const QString key = QStringLiteral("invoice-") + QString::fromStdString(id);
    RowEntry row{
        .key = key,
        .title = RowList::shownFacts({QString::fromStdString(invoice.number),
                                      ltrIsolated(QString::fromStdString(invoice.invoiceDate))}),
        .subtitle = {l.accInvoiceLine(
            {.total = shownAmount(invoice.total),
             .balance = shownAmount(invoice.balance),
             .due = ltrIsolated(QString::fromStdString(invoice.dueDate))})},
        .disabled = invoice.isVoid};
    // A void invoice is shown disabled and gets no action. One that is not void gets the action as
    // long as unpaid() holds, and otherwise stays an ordinary row. An invoice with the id 42 has
    // the key invoice-42 and its action invoice-42-void.
    if (!invoice.isVoid && invoice.unpaid()) {
        const QString voidKey = key + QStringLiteral("-void");
        row.actions.push_back({voidKey, appIcon(Icon::block), l.accVoid(),
                               [this, id] { startTask(this, m_providers, voidInvoice(id)); }});
    }
    return row;
}

QCoro::Task<> CustomerScreen::newInvoice()
{
    // Filled by the first step and read by the call. It is shared so that the body built from the
    // form is still there when the request is made.
    const auto invoice = std::make_shared<customers_api::NewInvoice>();
    co_await m_write->run({.call = [invoice](const ManagerApi& api) -> QCoro::Task<> {
                               co_await customers_api::addInvoice(api, *invoice);
                           },
                           .first = [this, invoice]() -> QCoro::Task<bool> {
                               // The form stays open as long as the person likes, and the screen
                               // can be destroyed meanwhile; this pointer tells so without
                               // touching this.
                               const QPointer<CustomerScreen> self(this);
                               const AppLocalizations l = AppLocalizations::of(this);
                               const auto answer =
                                   co_await askForm(this, l.accNewInvoice(), invoiceForm(l));
                               // Both tests come before m_customerId and m_providers are read. The
                               // day is taken after the form is answered, so a form left open past
                               // midnight gives the invoice the day it was saved.
                               if (!answer || !self)
                                   co_return false;
                               *invoice = invoiceOf(m_customerId, localToday(m_providers), *answer);
                               co_return true;
                           }});
}

// The id is taken by value and copied into the call, since the row it came from may be rebuilt
// before the request goes out.
QCoro::Task<> CustomerScreen::voidInvoice(std::string invoiceId)
{
    // reasonFirst gets this pointer and the call reads the text behind it, so the reason is not
    // known until the first step has ended.
    const auto reason = std::make_shared<std::string>();
    co_await m_write->run({.call = [invoiceId, reason](const ManagerApi& api) -> QCoro::Task<> {
                               co_await customers_api::voidInvoice(api, invoiceId, *reason);
                           },
                           .first = reasonFirst(this, AppLocalizations::of(this).accVoidWhy(),
                                                reason, AppLocalizations::of(this).back())});
}

QCoro::Task<> CustomerScreen::recordPayment()
{
    const auto payment = std::make_shared<customers_api::CustomerPayment>();
    co_await m_write->run({.call = [payment](const ManagerApi& api) -> QCoro::Task<> {
                               co_await customers_api::recordPayment(api, *payment);
                           },
                           .first = [this, payment]() -> QCoro::Task<bool> {
                               // Taken before the first wait, because two requests to come and
                               // then the form each give the screen time to go.
                               const QPointer<CustomerScreen> self(this);
                               // The accounts to pay into, read when asked: the chart may have
                               // changed since the account was shown.
                               const auto api = co_await awaitData(m_providers, managerApiProvider);
                               // Narrowed to active money accounts before the form is built, so a
                               // closed account or one that holds no money cannot be chosen.
                               const std::vector<LedgerAccount> accounts =
                                   moneyAccountsOf(co_await ledger_api::accounts(*api));
                               // Checked here as well as after the form: the translations and the
                               // dialog both need the living screen, and the accounts may have
                               // taken a while to arrive.
                               if (!self)
                                   co_return false;
                               const AppLocalizations l = AppLocalizations::of(this);
                               const auto answer = co_await askForm(this, l.accRecordPayment(),
                                                                    paymentForm(l, accounts));
                               // A form left without an answer and a screen that has gone end
                               // alike, with the payment still unfilled and m_customerId not read.
                               if (!answer || !self)
                                   co_return false;
                               *payment = paymentOf(m_customerId, *answer);
                               co_return true;
                           }});
}

} // namespace pos::app
