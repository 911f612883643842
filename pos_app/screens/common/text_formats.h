// How the screens write quantities, payment methods, discounts, times and dates, and read typed
// money, the same way on every screen of the till and the back office.
#pragma once

#include "pos_app/l10n/language_direction.h"
#include "pos_app/platform/date_time.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pos::core {
class Decimal;
struct Discount;
} // namespace pos::core

namespace pos::app {

class AppLocalizations;

// Every digit, trailing zeros dropped, always "." and never grouped: 5.500 → "5.5", 16.0 → "16".
QString decimalText(const core::Decimal& number);
// At most three decimals, cut (never rounded), trailing zeros dropped, always "." and never
// grouped: 2.500 → "2.5", 100.000 → "100", 0.0009 → "0".
QString formatQuantity(const core::Decimal& quantity);

// The payment methods the till knows, by wire name, in the order every screen lists them.
using MethodNames = std::vector<std::pair<std::string, QString>>;
MethodNames methodNames(const AppLocalizations& l);
// The label of a method; a wire name from another system is shown as it is.
QString methodName(const MethodNames& names, const std::string& method);

// "12.5% off" or "1,250.00 off", the amount kept left to right.
QString discountLabel(const AppLocalizations& l, const core::Discount& discount);
// The cart discount's line under the totals: "Discount on the sale: 12.5% off", worded whole by
// each language so the word for discount is not said twice.
QString cartDiscountLine(const AppLocalizations& l, const core::Discount& discount);

// An amount as a person would type it: money text without grouping, so typedMoney reads it back
// as the same amount in the current locale (2500.75, or 2500,75 where "," is the decimal sign).
QString plainAmountText(std::int64_t amount);
// An amount shown on its own in a label: the locale's separators and Western digits, isolated
// left to right so a right-to-left line keeps its sign and digits in order.
QString shownAmount(std::int64_t amount);
// The amount's text for a sentence (the catalogue isolates what it sets into a message) or for a
// piece that sets its own direction (`numberText`, a row's trailing figure).
QString formattedAmount(std::int64_t amount);

// Money typed by a person, in minor units; none for text that is no amount, including amounts
// beyond 64 bits, so a long row of nines is a wrong entry like any other.
std::optional<std::int64_t> typedMoney(const QString& text);

// A stored time in the device's local time zone.
QDateTime localTime(DateTime time);
// The time of day in the catalogue's language: "14:05", "2:05 PM".
QString timeOfDay(const AppLocalizations& l, DateTime time);
QString timeOfDay(const AppLocalizations& l, const QTime& time);
// Every date a screen shows, in one form in every language: 2026-12-24.
QString shownDate(const QDate& date);
// A long date in the catalogue's language ("Thursday, 24 December 2026").
QString longDate(const AppLocalizations& l, const QDate& date);
// Figures are written with the digits 0 to 9 in every language, as money and quantities are:
// a locale's own decimal digits (Arabic-Indic, Devanagari …) become them.
QString westernDigits(QString text);

} // namespace pos::app
