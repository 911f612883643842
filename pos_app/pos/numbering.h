// Document numbers (receipts, returns, Z reports, quotations) taken from the server's number
// blocks inside the transaction that writes the document.
#pragma once

#include <string>
#include <string_view>

namespace pos::app {

class SqliteConnection;

// The numbering series of the documents the till numbers.
namespace number_series {
inline constexpr std::string_view receipt = "receipt";
inline constexpr std::string_view refund = "return";
inline constexpr std::string_view zReport = "zreport";
inline constexpr std::string_view quotation = "quotation";
} // namespace number_series

// The next document number of the series for the activation: from its block with the lowest
// start value that still has values, else from the till's own overflow counter of the series.
// Call it on the connection of the transaction that writes the document, so a rollback gives
// the number back. Throws when the overflow is needed and the device record is missing, when a
// stored counter is no integer, and on an unknown series.
std::string takeNumber(SqliteConnection& connection, std::string_view activationId,
                       std::string_view series);

} // namespace pos::app
