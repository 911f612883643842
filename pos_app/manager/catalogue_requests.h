// What the catalogue and stock calls send: their queries and bodies, keys in the server's
// order, optional texts trimmed and left out when blank, quantities as decimal text.
#pragma once

#include "pos_app/api/api_client.h"
#include "pos_app/manager/catalogue_client.h"
#include "pos_app/manager/stock_client.h"
#include "pos_core/decimal.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace pos::app::catalogue_requests {

// Cut toward zero to 3 decimals and written with exactly 3: 2 is "2.000", nothing rounded.
std::string wireQuantity(const core::Decimal& quantity);

ApiTexts productsQuery(const std::string& search, int page);
ApiTexts transfersQuery(const std::optional<std::string>& status, int page);
nlohmann::ordered_json newProductBody(const catalogue_api::NewProduct& product);
// One item per line, in order, by the code as scanned.
nlohmann::ordered_json goodsReceiptBody(const stock_api::GoodsReceipt& receipt);
// Lines summed per variant in the order each first appears, a pack's line multiplied by the
// pack's quantity at 3 decimals.
nlohmann::ordered_json newTransferBody(const stock_api::NewTransfer& transfer);

} // namespace pos::app::catalogue_requests
