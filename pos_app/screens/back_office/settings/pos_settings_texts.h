// The POS settings as a person edits them: the largest discount of each role, the refund amount
// above which a manager approves, and the days a quotation stays valid, all as texts.
#pragma once

#include "pos_app/state/back_office_clients.h"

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

    bool operator==(const PosSettingsTexts&) const = default;
};

// A discount limit as a person reads it: trailing zeros after the point dropped and then the
// point (12.50 → "12.5", 10.00 → "10").
QString limitText(const core::Decimal& percent);

// The fields' texts of the settings the server holds: the threshold as an amount field shows it.
PosSettingsTexts posSettingsTextsOf(const PosSettings& settings);

// The save of what was typed: each limit as typed, the threshold in minor units, the days a
// whole number. None when the threshold or the days do not read: nothing is sent then.
std::optional<PosSettingsSave> posSettingsSaveOf(const PosSettingsTexts& texts);

} // namespace pos::app
