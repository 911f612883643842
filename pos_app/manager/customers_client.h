// The customer calls of the back office: customers and their groups, a customer's invoices and
// statement, a new invoice, its void and a payment received.
#pragma once

#include "pos_app/api/api_client.h"
#include "pos_app/manager/customer_records.h"
#include "pos_app/manager/report_record.h"
#include "pos_app/manager/result_page.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pos::app {

class ManagerApi;

namespace customers_api {

// The customers asked for: the trimmed search (left out when blank) and the group, if any.
struct CustomerQuery {
    std::string search;
    std::optional<std::string> groupId;
};

struct NewCustomer {
    std::string name;  // trimmed, sent also when empty
    std::string phone; // trimmed; null when blank
    std::string email; // trimmed; null when blank
    std::int64_t paymentTermsDays = 0;
};

// One line: a description (trimmed, sent also when empty), the quantity as typed and the unit
// price in minor units.
struct NewInvoice {
    std::string customerId;
    std::string invoiceDate; // YYYY-MM-DD
    std::string description;
    std::string quantity;
    std::int64_t unitPrice = 0;
};

struct CustomerPayment {
    std::string customerId;
    std::int64_t amount = 0; // minor units
    std::string accountId;
    std::string method; // one of `paymentMethods()`
};

// The ways a customer pays, as the server names them: cash first, then a bank transfer and the
// till's other methods.
const std::vector<std::string>& paymentMethods();
// A bank transfer, the one way a customer pays that the till itself does not take.
bool isBankTransfer(const std::string& method);

// 200 customers a page, `page` from 1.
QCoro::Task<ResultPage<CustomerRow>> customers(const ManagerApi& api, CustomerQuery query,
                                               int page = 1);
QCoro::Task<CustomerRow> customer(const ManagerApi& api, std::string id);
QCoro::Task<> addCustomer(const ManagerApi& api, NewCustomer customer);

QCoro::Task<AllPages<CustomerGroup>> groups(const ManagerApi& api);
QCoro::Task<> addGroup(const ManagerApi& api, std::string name);
QCoro::Task<> deleteGroup(const ManagerApi& api, std::string id);

QCoro::Task<ResultPage<CustomerInvoice>> invoices(const ManagerApi& api, std::string customerId,
                                                  int page = 1);
QCoro::Task<> addInvoice(const ManagerApi& api, NewInvoice invoice);
QCoro::Task<> voidInvoice(const ManagerApi& api, std::string invoiceId, std::string reason);
QCoro::Task<> recordPayment(const ManagerApi& api, CustomerPayment payment);

// The statement report from `from` to `to` (YYYY-MM-DD), read from the answer's "data" object.
QCoro::Task<Report> statement(const ManagerApi& api, std::string customerId, std::string from,
                              std::string to);

// What the writes send, keys in the server's order.
nlohmann::ordered_json newCustomerBody(const NewCustomer& customer);
nlohmann::ordered_json newInvoiceBody(const NewInvoice& invoice);
nlohmann::ordered_json paymentBody(const CustomerPayment& payment);
ApiTexts customersQuery(const CustomerQuery& query, int page);

} // namespace customers_api
} // namespace pos::app
