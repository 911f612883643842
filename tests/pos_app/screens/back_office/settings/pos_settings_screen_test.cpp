// The POS settings against the fake server: the fields filled from the answer, what a save
// sends and what it refuses to send, in the languages whose decimal sign is a comma too.
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/settings/pos_settings_screen.h"
#include "pos_core/json.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/back_office/settings/settings_fixture.h"

#include <QPushButton>

namespace pos::test {
namespace {

// Opens the POS settings with a chosen answer from the fake server, edits the fields by name and
// compares the body of the PUT with what was typed. openSettings() stores the answer before it
// opens the screen, since the fields are filled by that first load. saveAndWait() counts the
// earlier PUTs before it clicks, so a test can save repeatedly and still get the body of its
// latest save. The language of the process and that of the money format are shared between tests,
// so the destructor puts both back.
class PosSettingsScreenTest : public SettingsTest {
protected:
    ~PosSettingsScreenTest() override
    {
        // Both settings outlive the test, and the language test changes both. Resetting one alone
        // would leave later tests with amounts and numbers in different languages.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        core::MoneyFormat::useLocale("en");
    }
    void openSettings(const Json& settings)
    {
        business().posSettings = settings;
        openScreen<app::PosSettingsScreen>();
        ASSERT_TRUE(loaded());
    }
    qsizetype puts() const { return sent("PUT", QStringLiteral("pos-settings")).size(); }
    Json saveAndWait()
    {
        const qsizetype before = puts();
        click(QStringLiteral("pos-settings-save"));
        return awaitBody("PUT", QStringLiteral("pos-settings"), before);
    }
    // The label above a field.
    QString labelOf(const QString& key)
    {
        // Reads the label through the field's accessible name, so the same check covers what a
        // screen reader is told. A field that is not shown gives an empty text and fails the
        // comparison instead of crashing.
        auto* field = shownOne<QLineEdit>(key);
        return field ? field->accessibleName() : QString();
    }
};

TEST_F(PosSettingsScreenTest, EachRoleTheServerSendsHasItsFieldInTheServersOrder)
{
    struct Case {
        const char* name;
        Json limits;
        std::vector<std::pair<QString, QString>> fields; // key, text
        QStringList roles;
    };
    // The texts are numbers in their shortest form: "25.50" shows as 25.5, "12.000" as 12, 10.0 as
    // 10 and null as 0. The label falls back to cashier for an unknown role, and "Owner" with a
    // capital counts as unknown, while the field's key keeps the role as sent.
    const Case cases[] = {
        {"numbers, texts and null",
         {{"owner", 100}, {"manager", "25.50"}, {"cashier", nullptr}},
         {{"pos-limit-owner", "100"}, {"pos-limit-manager", "25.5"}, {"pos-limit-cashier", "0"}},
         {l.roleOwner(), l.roleManager(), l.roleCashier()}},
        {"other roles read as cashier",
         {{"stock_clerk", 10.0}, {"area_lead", "12.000"}, {"Owner", 5}},
         {{"pos-limit-stock_clerk", "10"}, {"pos-limit-area_lead", "12"}, {"pos-limit-Owner", "5"}},
         {l.roleStockClerk(), l.roleCashier(), l.roleCashier()}},
        {"no limits", nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json settings = {{"refund_approval_threshold", 0}, {"quotation_validity_days", 30}};
        // With no limits the key is absent from the answer, not null.
        if (!c.limits.is_null())
            settings["discount_limits"] = c.limits;
        openSettings(settings);
        QStringList shownKeys;
        // Collects the limit fields that are visible in the window. The lists are compared in
        // order below, so a missing, an additional and a misplaced field each fail.
        for (auto* field : window.window().findChildren<QLineEdit*>())
            if (field->isVisibleTo(&window.window()) &&
                field->objectName().startsWith(QStringLiteral("pos-limit-")))
                shownKeys << field->objectName();
        QStringList wanted;
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            const auto& [key, text] = c.fields[i];
            wanted << key;
            EXPECT_EQ(fieldText(key), text) << key.toStdString();
            EXPECT_EQ(labelOf(key), l.bizDiscountFor(c.roles[qsizetype(i)]));
            EXPECT_TRUE(shown(key + QStringLiteral("-suffix")));
        }
        EXPECT_EQ(shownKeys, wanted);
        // Starts as an empty object, so the case without limits expects {} in the body and not a
        // missing or null value.
        Json limits = Json::object();
        // Cuts the ten characters of "pos-limit-", so that "pos-limit-manager" gives the key
        // "manager". The expected values are the shown texts, so the limit that came as null is
        // expected back as "0".
        for (const auto& [key, text] : c.fields)
            limits[key.mid(10).toStdString()] = text.toStdString();
        EXPECT_EQ(saveAndWait()["discount_limits"].dump(), limits.dump())
            << "each limit as its text, in the order of the fields";
    }
}

TEST_F(PosSettingsScreenTest, TheThresholdAndTheDaysAreSentOnlyWhenTheyRead)
{
    // The threshold is stored in hundredths here, so 5000 reads as 50.00. The days are missing
    // from the answer and show as 7, and without limits there is no field for the owner.
    openSettings({{"refund_approval_threshold", 5000}});
    EXPECT_EQ(fieldText(QStringLiteral("pos-refund-threshold")), QStringLiteral("50.00"));
    EXPECT_EQ(fieldText(QStringLiteral("pos-quotation-days")), QStringLiteral("7"));
    EXPECT_TRUE(shownOne<QLineEdit>(QStringLiteral("pos-limit-owner")) == nullptr);
    struct Case {
        const char* name;
        QString threshold;
        QString days;
        Json sent; // threshold, days; null: nothing is sent
        QString thresholdError;
        QString daysError;
    };
    // "12.50" is sent as 1250 and " 30 " as 30. An empty field, letters, a part of a day and a
    // negative number are refused, each with its error under the field at fault alone. A threshold
    // of 0 is accepted.
    const Case cases[] = {
        {"an amount and days", QStringLiteral("12.50"), QStringLiteral(" 30 "), {1250, 30}, {}, {}},
        {"nothing typed", QString(), QString(), nullptr, l.amountInvalid(),
         l.bizQuotationDaysInvalid()},
        {"no amount", QStringLiteral("abc"), QStringLiteral("7"), nullptr, l.amountInvalid(), {}},
        {"part of a day",
         QStringLiteral("1"),
         QStringLiteral("7.5"),
         nullptr,
         {},
         l.bizQuotationDaysInvalid()},
        {"days below zero",
         QStringLiteral("1"),
         QStringLiteral("-3"),
         nullptr,
         {},
         l.bizQuotationDaysInvalid()},
        {"no limit at all", QStringLiteral("0"), QStringLiteral("1"), {0, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setField(QStringLiteral("pos-refund-threshold"), c.threshold);
        setField(QStringLiteral("pos-quotation-days"), c.days);
        const qsizetype before = puts();
        click(QStringLiteral("pos-settings-save"));
        if (c.sent.is_null()) {
            // Handles pending events first, so that a PUT sent by mistake has a chance to be seen
            // before the count is compared.
            QCoreApplication::processEvents();
            EXPECT_EQ(puts(), before) << "nothing is sent";
        } else {
            const Json body = awaitBody("PUT", QStringLiteral("pos-settings"), before);
            EXPECT_EQ(body["refund_approval_threshold"], c.sent[0]);
            EXPECT_EQ(body["quotation_validity_days"], c.sent[1]);
            ASSERT_TRUE(waitFor([&] { return snack() == l.catSaved(); }));
            // Removes the message, so that the next accepted save cannot pass on the one left from
            // this save.
            app::SnackBar::of(&window.window())->dismiss();
        }
        // Compared for accepted saves too. The last case follows one that left an error under the
        // days, so it also shows that a good value clears it.
        EXPECT_EQ(pageError(QStringLiteral("pos-refund-threshold")), c.thresholdError);
        EXPECT_EQ(pageError(QStringLiteral("pos-quotation-days")), c.daysError);
    }
    // Two of the six cases are accepted, and the stored threshold of 0 comes from the last one.
    EXPECT_EQ(puts(), 2) << "a refused save sends nothing, not even later";
    EXPECT_EQ(business().posSettings["refund_approval_threshold"], 0);
}

TEST_F(PosSettingsScreenTest, WhatWasLoadedIsSavedUnchangedInEveryLanguage)
{
    struct Case {
        const char* language;
        QString threshold;
    };
    // The amounts carry no thousands separator, and four of the five languages write a comma.
    // 123456 has to read as "1234,56" and be parsed back to 123456, not to a hundred times more or
    // less.
    const Case cases[] = {{"en_US", QStringLiteral("1234.56")},
                          {"fr_FR", QStringLiteral("1234,56")},
                          {"es_ES", QStringLiteral("1234,56")},
                          {"ru_RU", QStringLiteral("1234,56")},
                          {"tr_TR", QStringLiteral("1234,56")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Both languages are set before the screen opens, because the load writes the amounts into
        // the fields.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.language)));
        core::MoneyFormat::useLocale(c.language);
        openSettings({{"discount_limits", {{"manager", "12.5"}}},
                      {"refund_approval_threshold", 123456},
                      {"quotation_validity_days", 14}});
        EXPECT_EQ(fieldText(QStringLiteral("pos-refund-threshold")), c.threshold);
        // Nothing is typed between load and save. The limit must go out as "12.5" with a point,
        // whatever sign the language uses.
        EXPECT_EQ(saveAndWait().dump(),
                  Json({{"discount_limits", {{"manager", "12.5"}}},
                        {"refund_approval_threshold", 123456},
                        {"quotation_validity_days", 14}})
                      .dump());
    }
}

TEST_F(PosSettingsScreenTest, SaveIsHeldWhileItRunsAndARefusalKeepsWhatWasTyped)
{
    openSettings({{"discount_limits", {{"owner", 100}}},
                  {"refund_approval_threshold", 0},
                  {"quotation_validity_days", 30}});
    // Set after the load, which reads the same path, so the held answer meets the PUT.
    server.fault(FakeAnswer::json(200, {{"data", Json::object()}}).held(),
                 QStringLiteral("pos-settings"), 1);
    click(QStringLiteral("pos-settings-save"));
    ASSERT_TRUE(waitFor([&] { return puts() == 1; }));
    EXPECT_FALSE(enabled(QStringLiteral("pos-settings-save")));
    // A second press while the first save is waiting. Qt ignores click() on a disabled button, and
    // the count after the release shows that the press was not kept for later either.
    shownOne<QPushButton>(QStringLiteral("pos-settings-save"))->click();
    QCoreApplication::processEvents();
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("pos-settings-save")); }));
    EXPECT_EQ(puts(), 1) << "one press, one write";

    // 150 is above the limit of 100 that the message names. The refusal leaves the text in the
    // field, so the person can correct it instead of typing it again.
    setField(QStringLiteral("pos-limit-owner"), QStringLiteral("150"));
    click(QStringLiteral("pos-settings-save"));
    ASSERT_TRUE(waitFor([&] {
        return snack() == QStringLiteral("The discount limit must be between 0 and 100.");
    }));
    EXPECT_EQ(fieldText(QStringLiteral("pos-limit-owner")), QStringLiteral("150"));
    EXPECT_EQ(sent("GET", QStringLiteral("pos-settings")).size(), 1) << "no reload after a save";
}

TEST_F(PosSettingsScreenTest, ALoadAgainKeepsWhatWasTyped)
{
    openSettings({{"discount_limits", {{"owner", 100}}},
                  {"refund_approval_threshold", 0},
                  {"quotation_validity_days", 30}});
    EXPECT_TRUE(shownOne<QLineEdit>(QStringLiteral("pos-limit-owner"))->hasFocus());
    setField(QStringLiteral("pos-limit-owner"), QStringLiteral("90"));
    // The server now holds 50 while the field holds 90, so a reload that overwrote the field would
    // be seen.
    business().posSettings["discount_limits"]["owner"] = 50;
    window.window().findChild<app::ManagerLoaderBase*>()->reload();
    // The second GET shows that the reload really asked the server. Without this wait the field
    // would be checked before anything could have replaced its text.
    ASSERT_TRUE(waitFor([&] { return sent("GET", QStringLiteral("pos-settings")).size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(fieldText(QStringLiteral("pos-limit-owner")), QStringLiteral("90"));
}

TEST_F(PosSettingsScreenTest, AThresholdOrDaysThatAreNoNumberFailTheLoad)
{
    // Each answer has one value of the wrong kind: a text as threshold, a text as days, a list as
    // limits. Absent values get a default in the tests above, but a wrong kind fails the load, so
    // no later save can overwrite it with a guess.
    for (const Json& settings :
         {Json{{"refund_approval_threshold", "5000"}}, Json{{"quotation_validity_days", "7"}},
          Json{{"discount_limits", Json::array({10})}}}) {
        SCOPED_TRACE(settings.dump());
        openSettings(settings);
        EXPECT_TRUE(shown(QStringLiteral("manager-problem")));
    }
}

} // namespace
} // namespace pos::test
