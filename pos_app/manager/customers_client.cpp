// The customer calls of the back office.
#include "pos_app/manager/customers_client.h"

#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/typed_text.h"

namespace pos::app::customers_api {
namespace {

using namespace client_calls;

// Builds the paths, queries and bodies of the customer calls and returns the tasks that send them;
// nothing is awaited here. Writes go from a body to ManagerJson and then through ignoringAnswer,
// so the caller learns of success or failure but gets no record back. Reads pass through
// resultPage for one page, allRecords for a whole list, or fromData for a single object.
QString customerPath(const std::string& id)
{
    return ManagerApi::resourcePath(QStringLiteral("customers/"), id);
}

// Named once, so that the list of methods and the test for a bank transfer cannot drift apart.
constexpr const char* bankTransfer = "bank";

} // namespace

const std::vector<std::string>& paymentMethods()
{
    // Built on the first call and kept for the program's run, so the reference handed out stays
    // valid.
    static const std::vector<std::string> methods = {"cash", bankTransfer, "card", "mobile_money"};
    return methods;
}

bool isBankTransfer(const std::string& method)
{
    return method == bankTransfer;
}

ApiTexts customersQuery(const CustomerQuery& query, int page)
{
    // The page size goes with every page, because page 2 starts at customer 201 only if both pages
    // hold 200. A search of " ann " without a group on page 3 gives per_page=200, search=ann,
    // page=3; on page 1 the last is left out.
    ApiTexts texts{{QStringLiteral("per_page"), QStringLiteral("200")}};
    if (!isBlank(query.search))
        texts.append({QStringLiteral("search"), QString::fromStdString(trimmedText(query.search))});
    if (query.groupId)
        texts.append({QStringLiteral("customer_group_id"), QString::fromStdString(*query.groupId)});
    return withPage(std::move(texts), page);
}

Json newCustomerBody(const NewCustomer& customer)
{
    // A blank phone or email is sent as null, but a blank name as an empty text, so the key always
    // carries a text.
    return {{"name", trimmedText(customer.name)},
            {"phone", trimmedOrNull(customer.phone)},
            {"email", trimmedOrNull(customer.email)},
            {"payment_terms_days", customer.paymentTermsDays}};
}

Json newInvoiceBody(const NewInvoice& invoice)
{
    // The quantity stays text, so " 2.5 " is sent as "2.5" without passing through a
    // floating-point number; the unit price is a whole number of minor units.
    const Json line = {{"description", trimmedText(invoice.description)},
                       {"quantity", trimmedText(invoice.quantity)},
                       {"unit_price", invoice.unitPrice}};
    // Json::array keeps the single line inside a list; plain braces around one object may be taken
    // as the object itself.
    return {{"customer_id", invoice.customerId},
            {"invoice_date", invoice.invoiceDate},
            {"lines", Json::array({line})}};
}

Json paymentBody(const CustomerPayment& payment)
{
    return {{"customer_id", payment.customerId},
            {"amount", payment.amount},
            {"account_id", payment.accountId},
            {"method", payment.method}};
}

QCoro::Task<ResultPage<CustomerRow>> customers(const ManagerApi& api, CustomerQuery query, int page)
{
    // The page is given twice, to ask for it and to check the answer against it; if the two
    // differed, a correct answer that names its page would be refused.
    return resultPage<CustomerRow>(
        ManagerJson::getJson(api, QStringLiteral("customers"), customersQuery(query, page)), page);
}

QCoro::Task<CustomerRow> customer(const ManagerApi& api, std::string id)
{
    return fromData(ManagerJson::getJson(api, customerPath(id)), CustomerRow::fromJson);
}

QCoro::Task<> addCustomer(const ManagerApi& api, NewCustomer customer)
{
    return ignoringAnswer(
        ManagerJson::postJson(api, QStringLiteral("customers"), newCustomerBody(customer)));
}

QCoro::Task<AllPages<CustomerGroup>> groups(const ManagerApi& api)
{
    // Reading stops at the page limit, so a caller that needs every group must look at cutShort.
    return allRecords<CustomerGroup>(everyPage(api, QStringLiteral("customer-groups")));
}

QCoro::Task<> addGroup(const ManagerApi& api, std::string name)
{
    return ignoringAnswer(ManagerJson::postJson(api, QStringLiteral("customer-groups"),
                                                Json{{"name", trimmedText(name)}}));
}

QCoro::Task<> deleteGroup(const ManagerApi& api, std::string id)
{
    return ignoringAnswer(ManagerJson::deleteJson(
        api, ManagerApi::resourcePath(QStringLiteral("customer-groups/"), id)));
}

QCoro::Task<ResultPage<CustomerInvoice>> invoices(const ManagerApi& api, std::string customerId,
                                                  int page)
{
    // No page size is sent here, unlike for customers, so the server decides how many invoices a
    // page holds.
    return resultPage<CustomerInvoice>(
        ManagerJson::getJson(
            api, QStringLiteral("customer-invoices"),
            withPage({{QStringLiteral("customer_id"), QString::fromStdString(customerId)}}, page)),
        page);
}

QCoro::Task<> addInvoice(const ManagerApi& api, NewInvoice invoice)
{
    return ignoringAnswer(
        ManagerJson::postJson(api, QStringLiteral("customer-invoices"), newInvoiceBody(invoice)));
}

QCoro::Task<> voidInvoice(const ManagerApi& api, std::string invoiceId, std::string reason)
{
    // Posts to the invoice's own "/void" path. A blank reason is sent as an empty text, not as
    // null.
    return ignoringAnswer(
        ManagerJson::postJson(api,
                              ManagerApi::resourcePath(QStringLiteral("customer-invoices/"),
                                                       invoiceId, QStringLiteral("/void")),
                              Json{{"reason", trimmedText(reason)}}));
}

QCoro::Task<> recordPayment(const ManagerApi& api, CustomerPayment payment)
{
    return ignoringAnswer(
        ManagerJson::postJson(api, QStringLiteral("customer-receipts"), paymentBody(payment)));
}

QCoro::Task<Report> statement(const ManagerApi& api, std::string customerId, std::string from,
                              std::string to)
{
    return fromData(
        ManagerJson::getJson(
            api, QStringLiteral("accounting/reports/customer-statement"),
            ApiTexts{{QStringLiteral("customer_id"), QString::fromStdString(customerId)},
                     {QStringLiteral("from"), QString::fromStdString(from)},
                     {QStringLiteral("to"), QString::fromStdString(to)}}),
        &Report::fromJson);
}

} // namespace pos::app::customers_api
