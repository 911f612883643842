// A journal entry of the ledger as its list shows it, read from the server's entry object.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

struct JournalLine {
    QString account;
    std::optional<QString> description; // none when null
    bool isDebit = false;               // "debit" above 0; else the line shows its "credit"
    std::int64_t amount = 0;
};

struct JournalEntry {
    std::string id;
    QString number;
    QString memo;
    QString date;
    std::int64_t total = 0;
    bool reversed = false; // another entry reverses this one
    bool reversal = false; // this entry reverses another
    std::vector<JournalLine> lines;

    // "total" and each line's "debit" must be numbers, and "credit" where the debit is not
    // above 0: a core::TypeError otherwise. Null "lines" are none.
    static JournalEntry fromJson(const Json& row);
};

} // namespace pos::app
