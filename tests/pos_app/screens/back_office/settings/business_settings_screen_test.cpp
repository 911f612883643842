// The business settings against the fake server: the currency open or fixed and its change,
// the locations' rows, a new store and an edited location with their blanks as null.
#include "pos_app/screens/back_office/settings/business_settings_screen.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/settings/settings_fixture.h"

namespace pos::test {
namespace {

// Drives the business settings screen through its widgets by name and checks what the fake server
// received and what the screen then shows. The constructor fills the shared catalogue before a
// test opens the screen, because the rows come from the load that opening starts. A write test
// counts the earlier requests, types into the form through saveAfter() and hands that count to
// awaitBody(), so that an older request is not taken for the new one. The catalogue, the server
// and the default locale are shared state, which tests change either before opening or on purpose
// after it.
class BusinessSettingsScreenTest : public SettingsTest {
protected:
    BusinessSettingsScreenTest()
    {
        // The second location holds the awkward values: an id with a slash, a null code, a number
        // as address, no phone and an inactive flag. The first is complete, so that each part of a
        // row has something to show.
        catalogue.locations = {
            {{"id", "loc-1"},
             {"name", "Main Street"},
             {"type", "store"},
             {"code", "MS"},
             {"address", "12 Main Street"},
             {"phone", "555 0100"},
             {"is_active", true}},
            {{"id", "loc/2"},
             {"name", "Old depot"},
             {"type", "warehouse"},
             {"code", nullptr},
             {"address", 42},
             {"is_active", false}},
        };
    }
    ~BusinessSettingsScreenTest() override
    {
        // The default locale belongs to the whole process. Without this, the Turkish locale set by
        // one test would stay for the tests that run after it.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void openSettings()
    {
        openScreen<app::BusinessSettingsScreen>();
        // A failed assertion here leaves just this helper, not the test that called it. The check
        // must also hold for a load that ended in a problem, since a test below opens the screen
        // to see one.
        ASSERT_TRUE(loaded());
    }
    // Types `code` into the currency dialog and gives what was sent.
    Json changeCurrencyTo(const QString& code)
    {
        // Counted before the click, so that a second change in the same test waits for its own PUT
        // and not for the one already recorded.
        const qsizetype before = sent("PUT", QStringLiteral("business/currency")).size();
        click(QStringLiteral("business-currency"));
        saveAfter([&] { fill(QStringLiteral("form-code"), code); });
        return awaitBody("PUT", QStringLiteral("business/currency"), before);
    }
    void saveAfter(const std::function<void()>& typing)
    {
        EXPECT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
        typing();
        press(QStringLiteral("form-save"));
    }
};

TEST_F(BusinessSettingsScreenTest, OnlyACurrencyFixedExactlyTrueRefusesTheChange)
{
    struct Case {
        const char* name;
        Json locked; // null: left out
        bool fixed;
    };
    // Just the JSON value true fixes the currency. The text "true", the number 1 and an absent
    // field all leave it open, so a loosely typed answer does not block the change.
    const Case cases[] = {
        {"true", true, true},      {"false", false, false}, {"absent", Json(), false},
        {"a text", "true", false}, {"one", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", QStringLiteral("business/currency"),
                  [locked = c.locked](const RecordedRequest&) {
                      Json currency = {{"code", "EUR"}};
                      // A null case leaves the key out of the answer instead of sending it as
                      // null.
                      if (!locked.is_null())
                          currency["locked"] = locked;
                      return FakeAnswer::json(200, {{"data", currency}});
                  });
        openSettings();
        EXPECT_EQ(textOf(QStringLiteral("business-currency-subtitle")),
                  c.fixed ? l.bizCurrencyLocked() : l.bizCurrencyOpen());
        EXPECT_EQ(readText(QStringLiteral("business-currency-trailing")), QStringLiteral("EUR"));
        shownOne<QAbstractButton>(QStringLiteral("business-currency"))->click();
        // A refused press opens nothing, so there is no dialog to wait for. The pending events are
        // handled once, and then topDialog() tells whether the form came up.
        QCoreApplication::processEvents();
        const bool opened = topDialog() != nullptr;
        EXPECT_EQ(opened, !c.fixed);
        if (opened) {
            EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-code"))->text(),
                      QStringLiteral("EUR"));
            // Closes the form without saving, so that the next case starts with no dialog and the
            // check after the loop still finds no PUT.
            press(QStringLiteral("form-cancel"));
        }
    }
    EXPECT_TRUE(sent("PUT", QStringLiteral("business/currency")).isEmpty());
}

TEST_F(BusinessSettingsScreenTest, TheCodeIsSentTrimmedInCapitalsWhateverTheLanguage)
{
    openSettings();
    // Comparing the dumps compares the whole body: "  gbp " must become "GBP", and an additional
    // key would fail too.
    EXPECT_EQ(changeCurrencyTo(QStringLiteral("  gbp ")).dump(), Json({{"code", "GBP"}}).dump());
    // The body reaches the server before its answer reaches the screen, so the reload may not
    // have started yet: wait for what it shows, not for the loader to be idle.
    EXPECT_TRUE(waitFor([&] {
        return readText(QStringLiteral("business-currency-trailing")) == QStringLiteral("GBP");
    }));

    // Turkish capitals turn "i" into a dotted capital I, so capitals made by the language's rules
    // would send a code that is not "IDR". The letter i in "idr" is what makes this case tell.
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    openSettings();
    EXPECT_EQ(changeCurrencyTo(QStringLiteral("idr")).dump(), Json({{"code", "IDR"}}).dump());
    EXPECT_EQ(business().currency["code"], "IDR");
}

TEST_F(BusinessSettingsScreenTest, AFixedCurrencyRefusedByTheServerSaysWhy)
{
    openSettings();
    // Set after the load, so the screen still believes the currency is open and lets the form be
    // saved. The refusal can then come from nowhere but the server.
    settings.currencyLocked = true; // a sale was made since the screen loaded
    const qsizetype loads = sent("GET", QStringLiteral("business/currency")).size();
    changeCurrencyTo(QStringLiteral("GBP"));
    ASSERT_TRUE(waitFor([&] {
        return snack() == QStringLiteral("The currency cannot change after the first sale.");
    }));
    // A refused change must not load the screen again, and the server keeps the currency it had.
    EXPECT_EQ(sent("GET", QStringLiteral("business/currency")).size(), loads);
    EXPECT_EQ(business().currency["code"], "USD");
}

TEST_F(BusinessSettingsScreenTest, EachLocationShowsItsTextsAndAnInactiveOneIsDimmedButEditable)
{
    openSettings();
    EXPECT_EQ(factsOf(QStringLiteral("location-loc-1")),
              QStringLiteral("Store · MS · 12 Main Street · 555 0100"));
    // The null code, the number as address and the missing phone each drop out together with their
    // separator, which leaves the type alone.
    EXPECT_EQ(factsOf(QStringLiteral("location-loc/2")), QStringLiteral("Warehouse"))
        << "the types are named in the person's language";
    EXPECT_TRUE(textOf(QStringLiteral("location-loc-1-subtitle"))
                    .endsWith(app::ltrIsolated(QStringLiteral("555 0100"))))
        << "the phone's digits keep their order in a right-to-left language";
    EXPECT_FALSE(dimmed(QStringLiteral("location-loc-1")));
    EXPECT_TRUE(dimmed(QStringLiteral("location-loc/2")));

    click(QStringLiteral("location-edit-loc/2"));
    saveAfter([&] {
        EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-name"))->text(),
                  QStringLiteral("Old depot"));
        EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-address"))->text(), QString())
            << "a value that is no text is offered as none";
        // The form opened with an empty address because 42 was a number. Typing "42" makes it a
        // text, which the row can show after the save.
        fill(QStringLiteral("form-address"), QStringLiteral("42"));
        fill(QStringLiteral("form-code"), QStringLiteral(" OD "));
        fill(QStringLiteral("form-phone"), QStringLiteral("  "));
    });
    // The slash in the id travels as %2F, so "loc/2" stays one segment of the path. The code loses
    // its spaces, the phone of two spaces becomes null, and the untouched name is sent along.
    EXPECT_EQ(
        awaitBody("PATCH", QStringLiteral("locations/loc%2F2")).dump(),
        Json({{"name", "Old depot"}, {"code", "OD"}, {"address", "42"}, {"phone", nullptr}}).dump())
        << "never its type or active flag";
    EXPECT_TRUE(waitFor([&] {
        return factsOf(QStringLiteral("location-loc/2")) == QStringLiteral("Warehouse · OD · 42");
    }));
    // The row is still dimmed after the reload, which shows that editing an inactive location did
    // not switch it on.
    EXPECT_TRUE(dimmed(QStringLiteral("location-loc/2")));
}

TEST_F(BusinessSettingsScreenTest, ANewStoreSendsItsBlanksAsNullAndAlwaysTheTypeStore)
{
    openSettings();
    click(QStringLiteral("business-new-store"));
    saveAfter([&] {
        EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-name"))->text(), QString());
        EXPECT_TRUE(inDialog<QLineEdit>(QStringLiteral("form-name"))->hasFocus());
        fill(QStringLiteral("form-name"), QStringLiteral(" Harbour "));
        fill(QStringLiteral("form-code"), QStringLiteral("HB"));
    });
    // The form is given just a name and a code here. The two blanks go out as null keys instead of
    // being left out, and the type is added without being asked for.
    EXPECT_EQ(awaitBody("POST", QStringLiteral("locations")).dump(),
              Json({{"name", "Harbour"},
                    {"code", "HB"},
                    {"address", nullptr},
                    {"phone", nullptr},
                    {"type", "store"}})
                  .dump());
    // The server picks the new id, so it is read from the last stored location once the POST has
    // arrived.
    const QString row =
        QStringLiteral("location-") + QString::fromStdString(catalogue.locations.back()["id"]);
    EXPECT_TRUE(waitFor([&] { return factsOf(row) == QStringLiteral("Store · HB"); }));
}

TEST_F(BusinessSettingsScreenTest, EachWriteHoldsItsControlWhileItRuns)
{
    struct Case {
        const char* control;
        QString path;
        QByteArray method;
        QString field;
    };
    // The value "EUR" typed in the loop serves all three forms, as a currency code and as a name.
    const Case cases[] = {
        {"business-currency", QStringLiteral("business/currency"), "PUT",
         QStringLiteral("form-code")},
        {"business-new-store", QStringLiteral("locations"), "POST", QStringLiteral("form-name")},
        {"location-edit-loc-1", QStringLiteral("locations/loc-1"), "PATCH",
         QStringLiteral("form-name")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        openSettings();
        // Set after the screen has loaded, because the load reads the same path as the currency's
        // PUT and would otherwise be the request that meets the fault.
        server.fault(FakeAnswer::json(200, {{"data", Json::object()}}).held(), c.path, 1);
        const qsizetype before = sent(c.method, c.path).size();
        click(QString::fromLatin1(c.control));
        saveAfter([&] { fill(c.field, QStringLiteral("EUR")); });
        // The control is checked once the request has arrived and while its answer is still held,
        // which is the time it must be disabled.
        ASSERT_TRUE(waitFor([&] { return sent(c.method, c.path).size() > before; }));
        EXPECT_FALSE(enabled(QString::fromLatin1(c.control)));
        // Counted before the answer is let go, so that the GET seen afterwards is the reload the
        // save caused.
        const qsizetype loads = sent("GET", QStringLiteral("locations")).size();
        server.releaseHeld();
        ASSERT_TRUE(waitFor([&] {
            return sent("GET", QStringLiteral("locations")).size() > loads;
        })) << "saved, the screen loads again";
    }
}

// Mended: the currency's change kept a raw pointer to its row while its form was open, and a
// location saved from a form opened meanwhile reloaded the screen and deleted the row (a use
// after free under the sanitizers). Now the first form holds the screen: the second never opens.
TEST_F(BusinessSettingsScreenTest, AnotherWritePressedWhileAFormIsOpenOpensNothing)
{
    openSettings();
    click(QStringLiteral("business-currency"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    QDialog* first = topDialog();
    auto* other = window.find<QAbstractButton>(QStringLiteral("location-edit-loc-1"));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isEnabled());
    // Qt ignores click() on a disabled button. The events handled next give a wrongly opened form
    // the chance to appear before the top dialog is compared with the first one.
    other->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topDialog(), first) << "no second form";
    saveAfter([&] { fill(QStringLiteral("form-code"), QStringLiteral("EUR")); });
    ASSERT_TRUE(
        waitFor([&] { return sent("PUT", QStringLiteral("business/currency")).size() == 1; }));
    EXPECT_TRUE(sent("PATCH", QStringLiteral("locations/loc-1")).isEmpty());
}

TEST_F(BusinessSettingsScreenTest, ALocationWithoutATextIdFailsTheLoad)
{
    // Two good locations come before this one. A single entry without an id still fails the whole
    // load instead of being skipped.
    catalogue.locations.push_back({{"name", "No id"}});
    openSettings();
    EXPECT_TRUE(shown(QStringLiteral("manager-problem")));
}

} // namespace
} // namespace pos::test
