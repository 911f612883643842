// Server values, dates, quantities and amounts as the back-office screens write and read them.
#include "pos_app/screens/back_office/kit/kit_texts.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_core/decimal.h"
#include "pos_core/money.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string>

namespace pos::app {

// Writes server values as text for the back-office screens and reads typed text back into values
// that can be sent. Writers and readers go in pairs: quantityFieldText puts in the decimal sign of
// the current MoneyFormat, and typedQuantity reads by that same format, so both must run under the
// same language. The typed readers answer none for a text they refuse, and quantityRefusal gives
// the message that fits the range asked for.
QString isoDate(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString qty(const core::Decimal& quantity)
{
    return formatQuantity(quantity);
}

namespace {

// The numbers written in `text`, in ASCII digits with a point for their decimal sign.
QStringList numbersIn(const QString& text)
{
    // The Unicode option lets \d match digits of any script, not just ASCII. One point or comma
    // between digits belongs to the number, so "1,5 kg" yields "1.5".
    static const QRegularExpression number(QStringLiteral("\\d+(?:[.,]\\d+)?"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QStringList numbers;
    for (const QRegularExpressionMatch& match : number.globalMatch(text)) {
        QString ascii;
        // The pattern matches nothing but digits and one sign, so whatever is no digit here is the
        // decimal sign.
        for (const QChar c : match.capturedView())
            ascii += c.isDigit() ? QChar(u'0' + c.digitValue()) : QChar(u'.');
        numbers << ascii;
    }
    return numbers;
}

} // namespace

QString packText(const AppLocalizations& l, const QString& name, const core::Decimal& units)
{
    const QString count = formatQuantity(units);
    // Whole numbers are compared, not pieces of text: "Box of 12" holding 2 units does not count
    // as naming its size, because its only number is "12".
    if (numbersIn(name).contains(count))
        return nameIsolated(name);
    return l.packLabel({.pack = nameIsolated(name), .units = count});
}

std::optional<std::int64_t> typedSignedMoney(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(u'-'))
        return typedMoney(trimmed);
    // typedMoney gets just the part after the minus: "-5" is read as 5 and negated below.
    const auto amount = typedMoney(trimmed.mid(1));
    if (!amount)
        return std::nullopt;
    return -*amount;
}

QString variantName(const QString& productName, const QString& ownName)
{
    // With one part empty, joining them gives the other as it is, with no separator or direction
    // marks.
    if (productName.isEmpty() || ownName.isEmpty())
        return productName + ownName;
    // One name, not two facts in the page's order: a Latin product stays before its variant on
    // an Arabic page, and an Arabic one reads from the right on any page.
    const bool rightToLeft = ownDirection(productName, Qt::LeftToRight) == Qt::RightToLeft;
    // U+2067 opens a right-to-left isolate and U+2066 a left-to-right one; U+2069 closes either,
    // and without it the direction would run on into the text that follows.
    return QChar(rightToLeft ? 0x2067 : 0x2066) + nameIsolated(productName) +
        QStringLiteral(" · ") + nameIsolated(ownName) + QChar(0x2069);
}

std::optional<std::int64_t> typedWholeNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Nine digits reach 999999999 at most, so the conversion cannot overflow. The explicit range
    // is narrower than isDigit, which accepts other scripts too, and the empty check is needed
    // because all_of holds for an empty text.
    if (trimmed.isEmpty() || trimmed.size() > 9 ||
        !std::ranges::all_of(trimmed, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return trimmed.toLongLong();
}

std::optional<QString> typedQuantity(const QString& text, QuantityRange range)
{
    static const QRegularExpression plainQuantity(QStringLiteral("^[0-9]{1,12}(\\.[0-9]{1,3})?$"));
    QString typed = text.trimmed();
    // The minus is taken off only where the range allows one. Elsewhere it stays in the text, and
    // the pattern has no place for it, so "-2" is refused.
    const bool below = range == QuantityRange::eitherSign && typed.startsWith(u'-');
    if (below)
        typed.remove(0, 1);
    const std::optional<std::string> plain =
        core::plainNumber(typed.toStdString(), core::MoneyFormat::current());
    // The pattern runs on the text after grouping is resolved, so its limits count digits only,
    // and it comes before the parse so that Decimal gets nothing but a plain number.
    if (!plain || !plainQuantity.match(QString::fromStdString(*plain)).hasMatch())
        return std::nullopt;
    const auto quantity = core::Decimal::parse(*plain);
    // Zero is settled before the sign is put back, so "-0" in the eitherSign range gives "0" and
    // not "-0".
    if (quantity.isZero())
        return range == QuantityRange::aboveZero ? std::nullopt : std::optional(qty(quantity));
    // For example, "-2.50" with a point as decimal sign loses its minus, is written as "2.5" and
    // leaves as "-2.5".
    return (below ? QStringLiteral("-") : QString()) + qty(quantity);
}

QString quantityRefusal(const AppLocalizations& l, QuantityRange range)
{
    switch (range) {
    case QuantityRange::aboveZero:
        break;
    case QuantityRange::zeroOrAbove:
        return l.quantityCountedInvalid();
    case QuantityRange::eitherSign:
        return l.quantityChangeInvalid();
    }
    return l.quantityInvalid();
}

QString quantityFieldText(const core::Decimal& quantity)
{
    QString text = qty(quantity);
    return text.replace(u'.', QChar::fromLatin1(core::MoneyFormat::current().decimal));
}

QString serverNumberText(const QString& number)
{
    const std::optional<core::Decimal> read = core::Decimal::tryParse(number.toStdString());
    if (!read)
        return number;
    // decimalText is used rather than qty, which cuts to three decimals: a rate of 5.1255 must
    // keep its last digit.
    return decimalText(*read).replace(u'.',
                                      QChar::fromLatin1(core::MoneyFormat::current().decimal));
}

QString percentText(const QString& number)
{
    return ltrIsolated(serverNumberText(number) + u'%');
}

QString accountTypeName(const AppLocalizations& l, AccountClass accountClass)
{
    switch (accountClass) {
    case AccountClass::asset:
        return l.accAssets();
    case AccountClass::liability:
        return l.accLiabilities();
    case AccountClass::equity:
        return l.accEquity();
    case AccountClass::income:
        return l.accIncome();
    case AccountClass::expense:
        break;
    }
    return l.accExpenses();
}

} // namespace pos::app
