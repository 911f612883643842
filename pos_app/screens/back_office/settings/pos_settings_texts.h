// The POS settings as a person edits them: the largest discount of each role, the refund amount
// above which a manager approves, and the days a quotation stays valid, all as texts.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pos::app {

struct PosSettingsTexts {
    // Role name and its percent, in the server's order of the roles.
    std::vector<std::pair<std::string, QString>> limits;
    QString refundThreshold;
    QString quotationDays;
};

// A discount limit as a person reads it: the value as text ("0" for null), trailing zeros after
// the point dropped and then the point (12.50 → "12.5", 10.00 → "10").
QString limitText(const Json& value);

// The texts of the "data" object of GET "pos-settings": the threshold as an amount field shows
// it (0 when absent or null), the days "7" when absent or null. A threshold or a number of days
// that is no number is a core::TypeError, so it fails the load rather than being saved as 0.
PosSettingsTexts posSettingsTextsOf(const Json& settings);

// The body of PUT "pos-settings", keys in the server's order: each limit its trimmed text, the
// threshold in minor units, the days a whole number. None when the threshold or the days do not
// read: nothing is sent then.
std::optional<Json> posSettingsBody(const PosSettingsTexts& texts);

} // namespace pos::app
