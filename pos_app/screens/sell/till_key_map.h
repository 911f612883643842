// The sell screen's key map, written once: which key does what. The screen's key handling, its
// buttons' key caps and the key help all read it, so the three can never disagree.
#pragma once

#include <QString>

#include <optional>
#include <vector>

class QKeyEvent;

namespace pos::app {

class AppLocalizations;

// What a key does on the sell screen.
enum class TillKey {
    focusSearch,
    nextLine,
    previousLine,
    moreOfLine,
    lessOfLine,
    removeLine,
    hold,
    heldSales,
    lineDiscount,
    cartDiscount,
    pay,
    returns,
    quote,
    lock,
    help,
};

// The action of `event`, if its key is in the map. While a field takes typed text
// (`typing`) only the function keys and the lock count: the others are the field's.
std::optional<TillKey> tillKeyOf(const QKeyEvent& event, bool typing);

// The key as written on the keyboard ("F4", "Suppr" in French), for the cap beside a button's
// label; empty for an action of more than one key.
QString tillKeyCap(const AppLocalizations& l, TillKey action);

struct TillKeyHelpRow {
    QString keys; // as written on the keyboard of the language, left to right
    QString does;
};
// The key help's rows in the order it shows them, the dialogs' own keys among them.
std::vector<TillKeyHelpRow> tillKeyHelp(const AppLocalizations& l);

} // namespace pos::app
