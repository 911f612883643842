// The back-office texts: server values, dates, quantities shown and typed, amount fields.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/online/order_texts.h"
#include "pos_app/screens/back_office/purchasing/purchase_order_status.h"
#include "pos_app/screens/back_office/stock/stock_texts.h"
#include "pos_app/screens/back_office/stock/transfer_texts.h"
#include "pos_core/money.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QLocale>

#include <functional>

namespace pos::test {
namespace {

using app::qty;
using Json = nlohmann::ordered_json;

TEST(KitTexts, DatesAreYearMonthAndDay)
{
    EXPECT_EQ(app::isoDate(QDate(2025, 1, 9)), QStringLiteral("2025-01-09"));
    EXPECT_EQ(app::isoDate(QDate(2024, 12, 31)), QStringLiteral("2024-12-31"));
}

// Each list names a status it does not know (newly added, written otherwise, no text, none) as
// its own rule has it: an order, a purchase order and a count that cannot be placed read as
// cancelled, a transfer's word is shown as sent.
TEST(KitTexts, AStatusOfTheServerReadsAsItsLabelAndAnUnknownOneByItsListsRule)
{
    const app::AppLocalizations l = app::lookupAppLocalizations(QLocale(QStringLiteral("en")));
    using Names = std::function<QString(const Json&)>;
    const Names order = [&l](const Json& sent) {
        return app::orderStatusName(l, app::OnlineOrderStanding::of(sent).status);
    };
    const Names purchase = [&l](const Json& sent) {
        return app::purchaseOrderStatusName(l, app::OrderStanding::of(sent));
    };
    const Names count = [&l](const Json& sent) {
        return app::countStatusName(l, app::CountStanding::of(sent));
    };
    const Names transfer = [&l](const Json& sent) {
        return app::transferStatusName(l, sent.is_string() ? sent.get<std::string>() : "");
    };
    const struct {
        const char* what;
        Names names;
        Json sent;
        QString shown;
    } cases[] = {
        {"an order's known status", order, "out_for_delivery", l.opsStatusOut()},
        {"an order's last known status", order, "cancelled", l.opsStatusCancelled()},
        {"a purchase order's known status", purchase, "partially_received", l.purPartlyReceived()},
        {"a count's known status", count, "completed", l.accCompleted()},
        {"a transfer's known status", transfer, "received", l.transferStatusReceived()},
        {"a new order status", order, "refunded", l.opsStatusCancelled()},
        {"an order status written otherwise", order, "Pending", l.opsStatusCancelled()},
        {"markup", order, "<b>ready</b>", l.opsStatusCancelled()},
        {"a new purchase order status", purchase, "on_hold", l.opsStatusCancelled()},
        {"a purchase order status that is no text", purchase, 7, l.opsStatusCancelled()},
        {"a new count status", count, "archived", l.opsStatusCancelled()},
        {"no count status", count, nullptr, l.opsStatusCancelled()},
        {"a new transfer status", transfer, "held", QStringLiteral("held")},
        {"a transfer near miss", transfer, "sent ", QStringLiteral("sent ")},
        {"no transfer status", transfer, nullptr, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.names(c.sent), c.shown);
    }
    EXPECT_NE(l.opsStatusOut(), QStringLiteral("out_for_delivery"));
}

TEST(KitTexts, QuantitiesAreCutToThreeDecimalsWithoutTrailingZeros)
{
    const struct {
        const char* value;
        const char* text;
    } cases[] = {
        {"1.500", "1.5"}, {"2.000", "2"}, {"-0.250", "-0.25"},  {"10", "10"},
        {"100", "100"},   {"0.000", "0"}, {"1.23456", "1.234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto quantity = core::Decimal::tryParse(c.value);
        ASSERT_TRUE(quantity);
        EXPECT_EQ(qty(*quantity).toStdString(), c.text);
    }
}

TEST(KitTexts, AVariantIsNamedByItsProductAndItsOwnName)
{
    const QString own = QStringLiteral("500 mg");
    const struct {
        const char* product;
        char16_t opens; // the direction the whole name reads in: its product's
    } cases[] = {
        {"Ibuprofen", 0x2066},
        {"٥٠٠ Ibuprofen", 0x2066},
        {"إيبوبروفين", 0x2067},
        {"٥٠٠", 0x2066},
    };
    for (const auto& c : cases) {
        const QString product = QString::fromUtf8(c.product);
        SCOPED_TRACE(product.toStdString());
        EXPECT_EQ(app::variantName(product, own),
                  QChar(c.opens) + app::nameIsolated(product) + QStringLiteral(" · ") +
                      app::nameIsolated(own) + QChar(0x2069))
            << "each part reads in its own direction inside the one name";
    }
    const QString product = QStringLiteral("Ibuprofen");
    EXPECT_EQ(app::variantName(product, QString()), product);
    EXPECT_EQ(app::variantName(QString(), QStringLiteral("Blue")), QStringLiteral("Blue"));
    EXPECT_EQ(app::variantName(QString(), QString()), QString());
}

// Mended: a pack named by its count ("Pack of 3") was shown with the count again.
TEST(KitTexts, APackIsNamedWithItsUnitsUnlessItsNameCountsThemAlready)
{
    const auto l = app::lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const struct {
        const char* name;
        const char* units;
        bool counted; // the name alone
    } cases[] = {
        {"Box", "12.000", false},     {"Pack of 3", "3.000", true},  {"6-pack", "6", true},
        {"Pack 30", "3.000", false},  {"Box 12 x 3", "3.000", true}, {"Half 0.5", "0.500", true},
        {"Half 0,5", "0.500", true},  {"Pack of 3", "3.5", false},   {"علبة ٣", "3.000", true},
        {"Mixed ٣3", "3.000", false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(name.toStdString());
        const auto units = core::Decimal::tryParse(c.units);
        ASSERT_TRUE(units);
        EXPECT_EQ(app::packText(l, name, *units),
                  c.counted ? app::nameIsolated(name)
                            : l.packLabel({.pack = app::nameIsolated(name), .units = qty(*units)}));
    }
}

TEST(KitTexts, TypedQuantitiesAreDigitsInTheirRangeSentWithAPointAndNoTrailingZeros)
{
    using app::QuantityRange;
    const struct {
        const char* typed;
        QuantityRange range;
        std::optional<QString> sent;
    } cases[] = {
        {"2", QuantityRange::aboveZero, QStringLiteral("2")},
        {" 1.5 ", QuantityRange::aboveZero, QStringLiteral("1.5")},
        {"1.500", QuantityRange::aboveZero, QStringLiteral("1.5")},
        {"0.001", QuantityRange::aboveZero, QStringLiteral("0.001")},
        {"007", QuantityRange::aboveZero, QStringLiteral("7")},
        {"1,250", QuantityRange::aboveZero, QStringLiteral("1250")},
        {"999999999999.999", QuantityRange::aboveZero, QStringLiteral("999999999999.999")},
        {"0", QuantityRange::aboveZero, std::nullopt},
        {"0.000", QuantityRange::aboveZero, std::nullopt},
        {"-1", QuantityRange::aboveZero, std::nullopt},
        {"1.2345", QuantityRange::aboveZero, std::nullopt},
        {"1,5", QuantityRange::aboveZero, std::nullopt},
        {"1.", QuantityRange::aboveZero, std::nullopt},
        {".5", QuantityRange::aboveZero, std::nullopt},
        {"", QuantityRange::aboveZero, std::nullopt},
        {"1e3", QuantityRange::aboveZero, std::nullopt},
        {"+1", QuantityRange::aboveZero, std::nullopt},
        {"\u0663", QuantityRange::aboveZero, std::nullopt},
        // Forty digits once went to the server as they were.
        {"1234567890123456789012345678901234567890", QuantityRange::aboveZero, std::nullopt},
        // A count may be nothing at all, but never below it.
        {"0", QuantityRange::zeroOrAbove, QStringLiteral("0")},
        {"0.000", QuantityRange::zeroOrAbove, QStringLiteral("0")},
        {"-0", QuantityRange::zeroOrAbove, std::nullopt},
        {"-2", QuantityRange::zeroOrAbove, std::nullopt},
        // An adjustment goes either way, by a single leading minus; a zero has none.
        {"-2.50", QuantityRange::eitherSign, QStringLiteral("-2.5")},
        {" -1 ", QuantityRange::eitherSign, QStringLiteral("-1")},
        {"3", QuantityRange::eitherSign, QStringLiteral("3")},
        {"-0", QuantityRange::eitherSign, QStringLiteral("0")},
        {"0", QuantityRange::eitherSign, QStringLiteral("0")},
        {"--1", QuantityRange::eitherSign, std::nullopt},
        {"1-", QuantityRange::eitherSign, std::nullopt},
        {"-", QuantityRange::eitherSign, std::nullopt},
    };
    const auto restore = core::MoneyFormat::current();
    core::MoneyFormat::useLocale("en");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in range " +
                     std::to_string(static_cast<int>(c.range)));
        EXPECT_EQ(app::typedQuantity(QString::fromUtf8(c.typed), c.range), c.sent);
    }
    core::MoneyFormat::replaceCurrent(restore);
}

// A quantity is read in every language by the rule its amounts are read by: where the comma is
// the decimal sign, "1,5" is one and a half and so is "1.5" (as "12.5" is 12.50 in an amount
// beside it), with the point or a blank grouping the thousands before a comma; elsewhere the
// comma only groups. What is sent always has a point; a text that does not read is refused
// before anything is sent.
TEST(KitTexts, TypedQuantitiesReadTheLanguagesSignsAsAmountsAreInEveryLanguage)
{
    const auto restore = core::MoneyFormat::current();
    const std::optional<QString> none;
    const QString oneAndAHalf = QStringLiteral("1.5");
    const QString thousands = QStringLiteral("1234.5");
    const QString twelveAndAHalf = QStringLiteral("12.5");
    const struct {
        const char* typed;
        std::optional<QString> commaDecimal; // fr es pt ru tr
        std::optional<QString> pointDecimal; // en ar hi ur zh
    } cases[] = {
        {"1,5", oneAndAHalf, none},
        {"1.5", oneAndAHalf, oneAndAHalf},
        {"1.234,5", thousands, none},
        {"1 234,5", thousands, none},
        {"12.5", twelveAndAHalf, twelveAndAHalf},
        {"123456789012", QStringLiteral("123456789012"), QStringLiteral("123456789012")},
        {"1234567890123", none, none},
        {"-1", none, none},
        {"\u0661\u066B\u0665", none, none}, // Arabic-Indic, as amounts refuse them too
        {"\u0661\u0662", none, none},
    };
    for (const QString& language : app::supportedLanguages()) {
        core::MoneyFormat::useLocale(language.toStdString());
        const bool commaDecimal = core::MoneyFormat::current().decimal == ',';
        EXPECT_EQ(commaDecimal, QStringList({"fr", "es", "pt", "ru", "tr"}).contains(language))
            << language.toStdString();
        for (const auto& c : cases) {
            SCOPED_TRACE(language.toStdString() + " " + c.typed);
            EXPECT_EQ(app::typedQuantity(QString::fromUtf8(c.typed)),
                      commaDecimal ? c.commaDecimal : c.pointDecimal);
        }
    }
    core::MoneyFormat::replaceCurrent(restore);
}

// A quantity the server holds is shown in the language's form and reads back as the same.
TEST(KitTexts, AQuantityFieldsTextReadsBackAsTheSameQuantityInEveryLanguage)
{
    const auto restore = core::MoneyFormat::current();
    for (const QString& language : app::supportedLanguages()) {
        core::MoneyFormat::useLocale(language.toStdString());
        for (const char* held : {"2.500", "1234.125", "7", "0.001"}) {
            SCOPED_TRACE(language.toStdString() + " " + held);
            const auto quantity = core::Decimal::parse(held);
            EXPECT_EQ(app::typedQuantity(app::quantityFieldText(quantity)), qty(quantity));
        }
    }
    core::MoneyFormat::useLocale("fr");
    EXPECT_EQ(app::quantityFieldText(core::Decimal::parse("2.500")), QStringLiteral("2,5"));
    core::MoneyFormat::replaceCurrent(restore);
}

// A rate or margin the server wrote as text keeps every digit it sent, in the language's signs,
// and a rate shown in a form field reads back as the number the server holds.
TEST(KitTexts, AServerNumberShowsEveryDigitInTheLanguagesSignAndReadsBackAsSent)
{
    const auto restore = core::MoneyFormat::current();
    for (const QString& language : app::supportedLanguages()) {
        core::MoneyFormat::useLocale(language.toStdString());
        for (const char* held : {"5.500", "16", "0.125", "-2.50"}) {
            SCOPED_TRACE(language.toStdString() + " " + held);
            EXPECT_EQ(app::typedQuantity(app::serverNumberText(QString::fromLatin1(held)),
                                         app::QuantityRange::eitherSign),
                      app::decimalText(core::Decimal::parse(held)));
        }
    }
    core::MoneyFormat::useLocale("fr");
    struct Case {
        const char* sent;
        const char* shown;
    };
    for (const Case& c : {Case{"5.500", "5,5"}, Case{"5.1255", "5,1255"}, Case{"100.0", "100"},
                          Case{"lots", "lots"}, Case{"1e3", "1e3"}, Case{"", ""}}) {
        SCOPED_TRACE(c.sent);
        EXPECT_EQ(app::serverNumberText(QString::fromLatin1(c.sent)), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(app::percentText(QStringLiteral("23.50")), app::ltrIsolated(QStringLiteral("23,5%")));
    core::MoneyFormat::replaceCurrent(restore);
}

// The amount field's text must read back as the amount it was made from in every language's
// number signs: a decimal comma must not be dropped (25,00 read as 2500) nor a group sign kept.
TEST(KitTexts, AnAmountFieldReadsBackAsTheSameAmountInEveryLanguage)
{
    const auto restore = core::MoneyFormat::current();
    for (const QString& language : app::supportedLanguages()) {
        core::MoneyFormat::useLocale(language.toStdString());
        for (const std::int64_t amount : {0LL, 5LL, 250075LL, 100000000LL}) {
            SCOPED_TRACE(language.toStdString() + " " + std::to_string(amount));
            EXPECT_EQ(app::typedMoney(app::fromMinorText(amount)), amount);
        }
        SCOPED_TRACE(language.toStdString());
        EXPECT_TRUE(app::fromMinorText(-2500).startsWith(QLatin1Char('-')));
    }
    core::MoneyFormat::useLocale("fr");
    EXPECT_EQ(app::fromMinorText(2500), QStringLiteral("25,00"));
    core::MoneyFormat::replaceCurrent(restore);
}

TEST(KitTexts, AnAccountTypeUnknownHereIsAnExpense)
{
    const auto l = app::lookupAppLocalizations(QLocale(QStringLiteral("en")));
    EXPECT_EQ(app::accountTypeName(l, app::AccountClass::asset), l.accAssets());
    EXPECT_EQ(app::accountTypeName(l, app::AccountClass::liability), l.accLiabilities());
    EXPECT_EQ(app::accountTypeName(l, app::AccountClass::equity), l.accEquity());
    EXPECT_EQ(app::accountTypeName(l, app::AccountClass::income), l.accIncome());
    EXPECT_EQ(app::accountTypeName(l, app::AccountClass::expense), l.accExpenses());
    EXPECT_EQ(app::accountTypeName(l, app::accountClassOf("other")), l.accExpenses());
}

} // namespace
} // namespace pos::test
