// The text of an outbox record's refusal code, and of a pharmacy rule's reason code.
#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace pos::app {

class AppLocalizations;

// The reason the server gave for not applying a record: its own message, else the pharmacy
// message of the code, else syncReasonUnknown (also for no code). Codes match exactly.
QString syncReasonMessage(const AppLocalizations& l, std::optional<std::string_view> code);

// The message of a pharmacy reason code, or nothing for any other code.
std::optional<QString> pharmacyReasonMessage(const AppLocalizations& l,
                                             std::optional<std::string_view> code);

} // namespace pos::app
