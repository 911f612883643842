// The product file of the back office: the export writes the catalogue in the columns the import
// reads, money in major units, so an exported file edited and imported again changes what it
// names and adds what it does not.
#pragma once

#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace pos::test {

class FakeCatalogue;

// The columns the import reads, in the order the export writes them.
const std::vector<std::string>& productColumns();

// The rows of a CSV text: quoted fields may hold commas, quotes ("") and line breaks; a UTF-8
// byte-order mark and "\r\n" line ends are taken.
std::vector<std::vector<std::string>> csvRows(const QByteArray& text);

// One row per variant, with its first barcode and its first pack.
QByteArray productsCsv(const FakeCatalogue& catalogue, const Json& brands, int digits);

struct ImportOutcome {
    int imported = 0;
    int failed = 0;
    Json errors = Json::array(); // {"row", "message"}
};

// Reads the file by the upload's mapping fields ("mapping[price]" = the file's column): a row
// whose SKU (else unit barcode) the catalogue has changes that variant's product name, price and
// cost; any other row adds a product with its barcode, pack and opening quantity at the first
// location.
ImportOutcome importProducts(FakeCatalogue& catalogue,
                             const QList<std::pair<QString, QString>>& fields,
                             const QByteArray& file, int digits);

} // namespace pos::test
