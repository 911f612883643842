// Which of the columns the product import reads a CSV file has, read from its header row.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <utility>

namespace pos::app {

// The columns the server's product import reads, in the order their mapping is sent; "name" is
// the one it needs.
inline constexpr std::array<const char*, 14> knownImportColumns{
    "name",      "description",   "category",   "brand",        "unit",
    "sku",       "barcode",       "price",      "cost",         "opening_quantity",
    "pack_name", "pack_quantity", "pack_price", "pack_barcode",
};

// One upload field per known column in the file's header, in the order of knownImportColumns:
// "mapping[price]" with the value "price". The header is the first line of the first 4000
// bytes, each byte taken as the character of its code (no decoding: the server reads the file,
// the screen only finds its column names), without a UTF-8 byte-order mark, split at every ","
// (a quoted comma too), each cell trimmed, without double quotes and in lower case.
QList<std::pair<QString, QString>> importMapping(const QByteArray& bytes);

// The field that says the file has the name column.
inline const QString nameMappingField = QStringLiteral("mapping[name]");

} // namespace pos::app
