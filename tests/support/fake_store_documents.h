// The store's documents as its tills pull them: every sale the business took, with its lines
// named, its payments, what was returned of each line and whether it was voided, and the
// quotations still open.
#pragma once

#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace pos::test {

class FakeStoreDocuments {
public:
    // A priced line a till sent, numbered `lineNo` from 1, as a document lists it: named, with
    // its base quantity and its batch.
    using LineDocument = std::function<Json(std::size_t lineNo, const Json& line)>;

    explicit FakeStoreDocuments(LineDocument lineDocument);

    Json sales = Json::array();      // the "sales" pull's rows, in the order taken
    Json quotations = Json::array(); // the "quotations" pull's rows, open ones only

    // A "sale.completed" record sold at `register` by `user` ({"id", "name"}); the quotation it
    // converts is no longer open.
    void takeSale(const Json& record, const Json& register_, const Json& user);
    void takeVoid(const std::string& saleId);
    // A "return.completed" payload: each line's returned base quantity, refund and its tax.
    void takeReturn(const Json& payload);
    void takeQuotation(const Json& record, const Json& user);
    void closeQuotation(const std::string& id);

    const Json* sale(const std::string& id) const;

private:
    Json* saleRow(const std::string& id);

    LineDocument m_lineDocument;
};

// The base units (decimal text) of `quantity` sale units of a sale document's line.
std::string baseUnitsOfLine(const Json& line, const std::string& quantity);

} // namespace pos::test
