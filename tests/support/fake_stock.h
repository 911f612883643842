// The stock endpoints of the fake business server beyond the catalogue's: what is low on stock,
// and stock writes that count once however often they are sent.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::test {

// Installs "stock/low" and wraps the stock writes (goods receipts, transfers and their steps,
// and supplier returns where purchasing is installed; so install it after those): a write that
// repeats an "Idempotency-Key" with the same body gets the answer of the first, and nothing is
// done again; with another body it is refused with a 422 "idempotency_conflict".
class FakeStock {
public:
    FakeStock(FakeBusinessServer& server, const FakeBackOffice& backOffice,
              const FakeCatalogue& catalogue);

    struct ReorderLevel {
        std::string variantId;
        std::string locationId;
        std::string level; // decimal text
    };
    // "stock/low" lists, in this order, each whose stock is below its level.
    std::vector<ReorderLevel> reorderLevels;
    // When set, "stock/low" answers this body instead, for answers of any shape.
    std::optional<Json> lowStockAnswer;

    // While set, the writes are done but the connection closes before their answers (the HTTP
    // client may send such a request again by itself).
    bool dropAnswers = false;
    // The writes are done, their answers held until the server releases them.
    bool holdAnswers = false;
    // How many writes were answered from an earlier one by their key.
    int repeatsAnswered = 0;

    // Makes the route of `method` and `path` that is there now a write like these: counted once
    // by its key, dropped or held with the others.
    void countOnce(FakeBusinessServer& server, const QByteArray& method, const QString& path);

private:
    FakeAnswer lowStock() const;
    FakeAnswer write(const FakeBusinessServer::Route& route, const RecordedRequest& request);

    const FakeCatalogue& m_catalogue;
    struct Answered {
        QByteArray body;
        FakeAnswer answer;
    };
    std::map<std::string, Answered> m_answered; // by path and key
};

} // namespace pos::test
