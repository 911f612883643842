// How the back-office screens write server values, dates, quantities and amounts, and read typed
// quantities, the same way on every screen.
#pragma once

#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_core/decimal.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace pos::app {

class AppLocalizations;

// The date text of every back-office request: year, two-digit month and day, no time or zone
// (2024-03-05).
QString isoDate(const QDate& date);

// A quantity for a person: cut to three decimals, trailing zeros dropped (1.500 → "1.5",
// -0.250 → "-0.25", 10 → "10").
QString qty(const core::Decimal& quantity);

// A product's name, then " · " and the variant's own name: one name that reads in the direction
// of the product's name on any page, each part in its own direction within it; either is left
// out when empty. For showing, never for comparing.
QString variantName(const QString& productName, const QString& ownName);

// A pack size for a person: its name and the units it holds ("Box of 12"), or its name alone
// when a number in it is already that count ("Pack of 3", "6-pack", digits of any script), so no
// pack is named twice ("Pack of 3 of 3").
QString packText(const AppLocalizations& l, const QString& name, const core::Decimal& units);

// An amount in minor units as the text of an amount field: the locale's decimal sign, the minus
// kept, no grouping, so typedMoney reads it back as the same amount.
inline QString fromMinorText(std::int64_t amount)
{
    return plainAmountText(amount);
}

// An amount typed by a person that may be below zero (a statement balance): after the
// surrounding blanks, one leading "-" and then an amount as typedMoney reads it; none for an
// empty text, "--5" or anything else that does not read.
std::optional<std::int64_t> typedSignedMoney(const QString& text);

// A whole number typed by a person: after the surrounding blanks, one to nine ASCII digits;
// none for anything else ("", "7.5", "-3", "٧").
std::optional<std::int64_t> typedWholeNumber(const QString& text);

// The quantities a field takes: above zero (what is ordered, received, moved), zero or more (what
// was counted), or any, with a leading "-" for what goes (a stock adjustment).
enum class QuantityRange { aboveZero, zeroOrAbove, eitherSign };

// A quantity typed by a person, as it is sent: its signs read by the rule amounts are read by
// (either sign may group the whole units where the language groups them, so "1,5" is one and a
// half in French and "12.5" twelve and a half in Spanish), then at most 12 whole and 3 decimal
// ASCII digits, written with "." and without trailing zeros ("1 234,50" → "1234.5", "2" → "2").
// None for anything else, for one in another range and for an empty text.
std::optional<QString> typedQuantity(const QString& text,
                                     QuantityRange range = QuantityRange::aboveZero);

// The message under a quantity field of `range` whose text typedQuantity does not read.
QString quantityRefusal(const AppLocalizations& l, QuantityRange range);

// A quantity as the text of a quantity field: qty with the language's decimal sign ("2,5" in
// French), so typedQuantity reads it back as the same quantity.
QString quantityFieldText(const core::Decimal& quantity);

// A number the server sent as text (a tax rate, a margin) as a quantity field shows it: every
// digit sent, without trailing zeros, with the language's decimal sign ("5,5" in French); as
// sent where it is no decimal number.
QString serverNumberText(const QString& number);
// A percentage the server sent, shown on its own: serverNumberText and "%", kept left to right.
QString percentText(const QString& number);

// The title of an account type's group; any type it does not know is an expense.
QString accountTypeName(const AppLocalizations& l, AccountClass accountClass);

} // namespace pos::app
