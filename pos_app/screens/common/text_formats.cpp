// Quantity, method, discount, typed-money and date texts of the screens.
#include "pos_app/screens/common/text_formats.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_core/decimal.h"
#include "pos_core/discount.h"
#include "pos_core/errors.h"
#include "pos_core/money.h"

namespace pos::app {

// Turns domain values into display text, and typed money back into an amount. Money text comes
// from core::formatMoney: formattedAmount returns it bare, shownAmount isolates it for
// right-to-left lines, and plainAmountText strips the grouping so that typedMoney can parse it.
// Decimals are trimmed from their plain text, while localized times and long dates end in
// westernDigits.
QString decimalText(const core::Decimal& number)
{
    std::string text = number.toString();
    if (const auto point = text.find('.'); point != std::string::npos) {
        // The search stops at the point at the latest, since that is no zero. For 5.500 it finds
        // the 5 after the point and keeps 5.5; for 16.0 it finds the point itself, which goes too.
        // Text without a point skips this, so 100 keeps its zeros.
        const auto lastKept = text.find_last_not_of('0');
        text.erase(lastKept == point ? point : lastKept + 1);
    }
    return QString::fromStdString(text);
}

QString formatQuantity(const core::Decimal& quantity)
{
    return decimalText(quantity.truncate(3));
}

MethodNames methodNames(const AppLocalizations& l)
{
    return {{"cash", l.methodCash()},
            {"card", l.methodCard()},
            {"mobile_money", l.methodMobileMoney()}};
}

QString methodName(const MethodNames& names, const std::string& method)
{
    for (const auto& [wire, label] : names) {
        if (wire == method)
            return label;
    }
    return QString::fromStdString(method);
}

namespace {

// The discount's figure: the percentage, or the amount written as money and kept whole in a
// right-to-left sentence (a blank between the groups, "1 250,00", would let them change places).
QString discountFigure(const core::Discount& discount)
{
    if (discount.type == core::DiscountType::percent)
        return formatQuantity(discount.value);
    return shownAmount(discount.value.toInt());
}

} // namespace

QString discountLabel(const AppLocalizations& l, const core::Discount& discount)
{
    const QString figure = discountFigure(discount);
    return discount.type == core::DiscountType::percent ? l.percentOff(figure)
                                                        : l.amountOff(figure);
}

QString cartDiscountLine(const AppLocalizations& l, const core::Discount& discount)
{
    const QString figure = discountFigure(discount);
    return discount.type == core::DiscountType::percent ? l.cartDiscountPercent(figure)
                                                        : l.cartDiscountAmount(figure);
}

QString plainAmountText(std::int64_t amount)
{
    QString money = QString::fromStdString(core::formatMoney(amount));
    return money.remove(QChar::fromLatin1(core::MoneyFormat::current().group));
}

QString shownAmount(std::int64_t amount)
{
    return ltrIsolated(formattedAmount(amount));
}

QString formattedAmount(std::int64_t amount)
{
    return QString::fromStdString(core::formatMoney(amount));
}

std::optional<std::int64_t> typedMoney(const QString& text)
{
    // Only StateError counts as a wrong entry; another exception would reach the caller.
    try {
        return core::parseMoney(text.toStdString());
    } catch (const core::StateError&) {
        return std::nullopt;
    }
}

QDateTime localTime(DateTime time)
{
    // The tick count is passed on as milliseconds, so DateTime must keep counting in them.
    return QDateTime::fromMSecsSinceEpoch(time.time_since_epoch().count()).toLocalTime();
}

QString timeOfDay(const AppLocalizations& l, DateTime time)
{
    return timeOfDay(l, localTime(time).time());
}

QString timeOfDay(const AppLocalizations& l, const QTime& time)
{
    return westernDigits(QLocale(l.localeName()).toString(time, QLocale::ShortFormat));
}

QString shownDate(const QDate& date)
{
    // The C locale writes the digits 0 to 9 itself, so this needs no westernDigits.
    return QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd"));
}

QString longDate(const AppLocalizations& l, const QDate& date)
{
    return westernDigits(QLocale(l.localeName()).toString(date, QLocale::LongFormat));
}

QString westernDigits(QString text)
{
    // ASCII is skipped, and so is whatever is no decimal digit, separators included. The
    // Arabic-Indic three, U+0663, has digitValue 3 and becomes '3'.
    for (QChar& c : text)
        if (c.unicode() > 0x7f && c.isDigit())
            c = QChar(u'0' + c.digitValue());
    return text;
}

} // namespace pos::app
