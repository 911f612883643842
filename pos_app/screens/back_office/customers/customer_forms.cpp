// The customer forms and their bodies.
#include "pos_app/screens/back_office/customers/customer_forms.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/manager_session_notifier.h"

namespace pos::app {
namespace {

// The method in the app's language; the till knows every method but a bank transfer.
QString methodLabel(const AppLocalizations& l, const std::string& method)
{
    return customers_api::isBankTransfer(method) ? l.methodBank()
                                                 : methodName(methodNames(l), method);
}

} // namespace

// The field keys "name", "phone", "email" and "terms" are what newCustomerOf looks the answers up
// by, so a key changed here must change there too.
Form newCustomerForm(const AppLocalizations& l)
{
    Form form;
    form.named(QStringLiteral("customer"))
        .text(QStringLiteral("name"), l.accName())
        .text(QStringLiteral("phone"), l.accPhone(), {}, TextKind::phone)
        .text(QStringLiteral("email"), l.accEmail(), {}, TextKind::email)
        .wholeNumber(QStringLiteral("terms"), l.accTermsDays(), QStringLiteral("0"),
                     l.accTermsInvalid());
    return form;
}

// Terms typed as "30" become 30. toInt gives 0 for text that is no number, so this relies on the
// form's whole-number check to tell a mistake from real terms of 0 days.
customers_api::NewCustomer newCustomerOf(const FormAnswer& answer)
{
    return {.name = answer.texts.at(QStringLiteral("name")).toStdString(),
            .phone = answer.texts.at(QStringLiteral("phone")).toStdString(),
            .email = answer.texts.at(QStringLiteral("email")).toStdString(),
            .paymentTermsDays = answer.texts.at(QStringLiteral("terms")).toInt()};
}

// The kind of field decides where invoiceOf finds the answer: the description and quantity come
// back among the texts, the price among the amounts.
Form invoiceForm(const AppLocalizations& l)
{
    Form form;
    form.named(QStringLiteral("invoice"))
        .text(QStringLiteral("description"), l.accDescription())
        .quantity(QStringLiteral("quantity"), l.quantityLabel(), QStringLiteral("1"))
        .amount(QStringLiteral("price"), l.accPrice());
    return form;
}

// The day is passed in rather than read here, so the caller decides which day the invoice carries.
// The quantity goes on as text and is not turned into a number on the way.
customers_api::NewInvoice invoiceOf(const std::string& customerId, const QDate& today,
                                    const FormAnswer& answer)
{
    return {.customerId = customerId,
            .invoiceDate = isoDate(today).toStdString(),
            .description = answer.texts.at(QStringLiteral("description")).toStdString(),
            .quantity = answer.texts.at(QStringLiteral("quantity")).toStdString(),
            .unitPrice = answer.amounts.at(QStringLiteral("price"))};
}

// Each account is offered under its name but answers with its id, and the list keeps the order it
// was given in. An empty list still builds a form, with no account to choose.
Form paymentForm(const AppLocalizations& l, const std::vector<LedgerAccount>& moneyAccounts)
{
    std::vector<Choice> accounts;
    for (const LedgerAccount& account : moneyAccounts)
        accounts.push_back(
            {QString::fromStdString(account.id), QString::fromStdString(account.name)});
    std::vector<Choice> methods;
    // The server's own word is the value and the translated name just the label, so what paymentOf
    // sends does not change with the language. The starting choice below names one of these
    // values, "cash".
    for (const std::string& method : customers_api::paymentMethods())
        methods.push_back({QString::fromStdString(method), methodLabel(l, method)});
    Form form;
    form.named(QStringLiteral("payment"))
        .amount(QStringLiteral("amount"), l.accAmount())
        .choice(QStringLiteral("account"), l.accPaidInto(), std::move(accounts), {}, true)
        .choice(QStringLiteral("method"), l.accMethod(), std::move(methods),
                QStringLiteral("cash"));
    return form;
}

// Copies the chosen values as they stand: the account is an id, not a name, and the method is the
// server's word, not its label.
customers_api::CustomerPayment paymentOf(const std::string& customerId, const FormAnswer& answer)
{
    return {.customerId = customerId,
            .amount = answer.amounts.at(QStringLiteral("amount")),
            .accountId = answer.texts.at(QStringLiteral("account")).toStdString(),
            .method = answer.texts.at(QStringLiteral("method")).toStdString()};
}

// Both tests must hold: of an active cash account, a closed bank account and an active account
// that holds no money, the first alone is kept. The result holds copies, so it does not depend on
// the list passed in.
std::vector<LedgerAccount> moneyAccountsOf(const std::vector<LedgerAccount>& accounts)
{
    std::vector<LedgerAccount> money;
    for (const LedgerAccount& account : accounts)
        if (account.active && account.isMoney())
            money.push_back(account);
    return money;
}

} // namespace pos::app
