// The settings endpoints of the fake back office: the POS settings and the receipt templates the
// tills receive with their bootstrap, the business's currency, and the changes to its locations,
// over the fake business's own state.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"

#include <nlohmann/json.hpp>

namespace pos::test {

// Installs its routes on the server beside the back office, whose manager tokens it takes;
// every route wants a live one. Built after the catalogue: it wraps its POST "locations" so a
// new store keeps its code, address and phone. "pos-settings" is the business's posSettings and
// the templates are the "templates" of its receipt, by paper width, so what is saved here is
// what the next bootstrap hands a till.
class FakeSettings {
public:
    FakeSettings(FakeBusinessServer& server, const FakeBackOffice& backOffice,
                 FakeCatalogue& catalogue);

    // After the first sale the currency cannot change: a PUT is refused on "code".
    bool currencyLocked = false;

private:
    using Handler = FakeAnswer (FakeSettings::*)(const RecordedRequest&);

    void addRoutes(FakeBusinessServer& server);
    void on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
            Handler handler);
    FakeAnswer posSettings(const RecordedRequest& request);
    FakeAnswer savePosSettings(const RecordedRequest& request);
    FakeAnswer receiptTemplates(const RecordedRequest& request);
    FakeAnswer saveReceiptTemplate(const RecordedRequest& request);
    FakeAnswer currency(const RecordedRequest& request);
    FakeAnswer saveCurrency(const RecordedRequest& request);
    FakeAnswer updateLocation(const RecordedRequest& request);

    FakeBusiness& m_business;
    FakeCatalogue& m_catalogue;
};

} // namespace pos::test
