// The catalogue's small lists written on the fake business server (categories and taxes kept by
// the catalogue, brands and units here), the product import as a job that steps through the
// statuses a test scripts, one per poll, and the product export.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pos::test {

// One multipart upload as it arrived: its form fields in order, and its file part.
struct FakeUpload {
    QList<std::pair<QString, QString>> fields;
    QString fileField;
    QString fileName;
    QByteArray file;
};

// The multipart/form-data body of `request`, split into its parts; none when it is not one.
std::optional<FakeUpload> uploadOf(const RecordedRequest& request);

// Installs its routes beside the back office and the catalogue; every route wants a live
// manager token. Tests set the members before the calls and read them afterwards.
class FakeCatalogLists {
public:
    FakeCatalogLists(FakeBusinessServer& server, const FakeBackOffice& backOffice,
                     FakeCatalogue& catalogue);

    Json brands = Json::array();
    Json units = Json::array(); // each with a "short_name" or null

    // The import job's "data" after the upload, then after each poll in turn; the last one
    // answers every later poll. Each gets the job's "id" unless it names one (null included).
    std::vector<Json> importSteps{{{"status", "completed"},
                                   {"imported_rows", 0},
                                   {"failed_rows", 0},
                                   {"errors", Json::array()}}};
    std::vector<FakeUpload> uploads;
    int polls = 0; // of the latest job

    // The export writes the catalogue as it stands and the import reads the uploaded file into
    // it, its counts and errors replacing the steps' own; else both answer as scripted.
    bool overCatalogue = false;
    QByteArray exportBytes = "name,sku,price\n";
    // Sent as the Content-Disposition's file name when set.
    std::optional<std::string> exportName = "products.csv";

private:
    Json* rowsOf(const QString& list);
    void addListRoutes(FakeBusinessServer& server, const QString& list);
    void addImportRoutes(FakeBusinessServer& server);
    FakeAnswer add(const QString& list, const RecordedRequest& request);
    FakeAnswer change(const QString& list, const RecordedRequest& request);
    FakeAnswer remove(const QString& list, const RecordedRequest& request);
    FakeAnswer upload(const RecordedRequest& request);
    FakeAnswer poll(const RecordedRequest& request);
    FakeAnswer exported() const;
    Json step(std::size_t index) const;
    int digits() const;            // of the business's currency
    std::optional<Json> m_outcome; // what reading the latest upload gave, when read

    const FakeBusinessServer& m_server;
    FakeCatalogue& m_catalogue;
    int m_made = 0;
};

} // namespace pos::test
