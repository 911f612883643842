// Quantity, method, discount, typed-money and date texts of the screens.
#include "pos_app/screens/common/text_formats.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_core/decimal.h"
#include "pos_core/discount.h"
#include "pos_core/errors.h"
#include "pos_core/money.h"

namespace pos::app {

QString formatQuantity(const core::Decimal& quantity)
{
    std::string text = quantity.truncate(3).toString();
    if (const auto point = text.find('.'); point != std::string::npos) {
        const auto lastKept = text.find_last_not_of('0');
        text.erase(lastKept == point ? point : lastKept + 1);
    }
    return QString::fromStdString(text);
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

QString discountLabel(const AppLocalizations& l, const core::Discount& discount)
{
    if (discount.type == core::DiscountType::percent)
        return l.percentOff(formatQuantity(discount.value));
    // Kept whole in a right-to-left sentence: a blank between the groups ("1 250,00") would
    // otherwise let the groups change places there.
    return l.amountOff(
        ltrIsolated(QString::fromStdString(core::formatMoney(discount.value.toInt()))));
}

QString plainAmountText(std::int64_t amount)
{
    QString money = QString::fromStdString(core::formatMoney(amount));
    return money.remove(QChar::fromLatin1(core::MoneyFormat::current().group));
}

std::optional<std::int64_t> typedMoney(const QString& text)
{
    try {
        return core::parseMoney(text.toStdString());
    } catch (const core::StateError&) {
        return std::nullopt;
    }
}

QDateTime localTime(DateTime time)
{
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
    return QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd"));
}

QString longDate(const AppLocalizations& l, const QDate& date)
{
    return westernDigits(QLocale(l.localeName()).toString(date, QLocale::LongFormat));
}

QString westernDigits(QString text)
{
    for (QChar& c : text)
        if (c.unicode() > 0x7f && c.isDigit())
            c = QChar(u'0' + c.digitValue());
    return text;
}

} // namespace pos::app
