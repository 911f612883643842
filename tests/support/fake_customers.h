// The customer endpoints of the fake business server: customers with their balances, customer
// groups, invoices with their voids, receipts and the customer statement, over in-memory state.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_back_office.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace pos::test {

// Installs its routes beside the back office, whose manager tokens it takes; every route wants
// a live one. A customer holds "id", "name", "phone", "email", "customer_group_id" and, when it
// has an account, "balance" and "payment_terms_days"; an invoice "id", "customer_id", "number",
// "invoice_date", "due_date", "total", "paid", "balance" and "voided_at". A new invoice falls due
// the customer's terms after its date and takes the number after the highest "INV-" one. A
// receipt lowers the customer's balance, pays the oldest open invoices first and takes the
// number after the highest "RCT-" one; the statement lists invoices and receipts by date.
class FakeCustomers {
public:
    FakeCustomers(FakeBusinessServer& server, const FakeBackOffice& backOffice);

    Json customers = Json::array();
    Json groups = Json::array(); // "id" and "name"; "customers" is counted when listed
    Json invoices = Json::array();
    Json receipts = Json::array(); // the bodies received, each with its "date" and "number"
    std::size_t pageSize = 25;     // when the request names no "per_page"
    // The date new invoices and receipts get when the request names none (isoDate text).
    std::function<std::string()> today;
    // Told each invoice made and each receipt taken, after the customer's balance moved.
    std::function<void(const Json& invoice)> onInvoiced;
    // Asked before an invoice is voided: an answer refuses the void with it.
    std::function<std::optional<FakeAnswer>(const Json& invoice)> onVoided;
    std::function<void(const Json& receipt)> onReceived;

    Json* customer(const std::string& id);

private:
    using Handler = FakeAnswer (FakeCustomers::*)(const RecordedRequest&);

    void addRoutes(FakeBusinessServer& server);
    void on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
            Handler handler);
    FakeAnswer customerList(const RecordedRequest& request);
    FakeAnswer customerOne(const RecordedRequest& request);
    FakeAnswer createCustomer(const RecordedRequest& request);
    FakeAnswer groupList(const RecordedRequest& request);
    FakeAnswer createGroup(const RecordedRequest& request);
    FakeAnswer deleteGroup(const RecordedRequest& request);
    FakeAnswer invoiceList(const RecordedRequest& request);
    FakeAnswer createInvoice(const RecordedRequest& request);
    FakeAnswer voidInvoice(const RecordedRequest& request);
    FakeAnswer receive(const RecordedRequest& request);
    FakeAnswer statement(const RecordedRequest& request);
    FakeAnswer page(const Json& rows, const RecordedRequest& request) const;

    int m_made = 0;
};

} // namespace pos::test
