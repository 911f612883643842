// The cart line of a variant, a pack or a barcode, read on a connection the caller already holds:
// the catalogue's own jobs read through these, and so does a scan's one job, which reads the
// pharmacy rules' answer for the line on the same connection.
#pragma once

#include "pos_core/cart.h"
#include "pos_core/decimal.h"

#include <optional>
#include <string>

namespace pos::app {

class GeneratedDatabase;
class SqliteConnection;

// The variant as a cart line, or the pack (which must be priced and of this variant); none when
// the variant is not sellable. The quantity defaults to 1.
std::optional<core::CartItem> cartLineOn(SqliteConnection& connection,
                                         const GeneratedDatabase& tables,
                                         const std::string& variantId,
                                         const std::optional<std::string>& packSizeId,
                                         const std::optional<core::Decimal>& quantity);

// The cart line of the variant or pack that carries the code (trimmed): a pack barcode gives the
// pack. Fails when two barcode rows carry the code.
std::optional<core::CartItem> cartLineByBarcode(SqliteConnection& connection,
                                                const GeneratedDatabase& tables,
                                                const std::string& code);

} // namespace pos::app
