// The locations' online stores and the store form against the fake server.
#include "pos_app/screens/back_office/online/online_store_settings_screen.h"
#include "pos_app/screens/back_office/online/store_form.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/online/online_fixture.h"

#include <QPlainTextEdit>

namespace pos::test {
namespace {

class OnlineStoreSettingsTest : public OnlineTest {
protected:
    // One location for each state a row can show: no store at all, a published store with an
    // address and a discount, and a hidden store with a slug but no address or discount keys.
    OnlineStoreSettingsTest()
    {
        store.stores = {
            {{"location", {{"id", "loc-1"}, {"name", "Main street"}}}, {"store", nullptr}},
            {{"location", {{"id", "loc-2"}, {"name", "Harbour"}}},
             {"store",
              {{"slug", "harbour"},
               {"url", "https://shop.example/harbour"},
               {"is_published", true},
               {"discount_enabled", true},
               {"discount_percent", 10.5}}}},
            {{"location", {{"id", "loc-3"}, {"name", "Depot"}}},
             {"store", {{"slug", "depot"}, {"is_published", false}}}},
        };
    }
    // The list, then the form of the location named `name`.
    void openForm(const QString& name)
    {
        open<app::OnlineStoreSettingsScreen>();
        ASSERT_TRUE(loaded());
        tap(QStringLiteral("store-") + name);
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("store-form")) != nullptr; }));
    }
    // Replaces the whole text at once. It also reaches a hidden field, since find() falls back to
    // the first match when none is visible; the discount test relies on that.
    void type(const QString& name, const QString& text)
    {
        auto* field = find<QLineEdit>(name);
        ASSERT_TRUE(field) << name.toStdString();
        field->setText(text);
    }
    bool on(const QString& name) { return find<app::ChoiceTile>(name)->isChecked(); }
    // Presses save and returns the body the fake store recorded. The count is taken before the
    // press, so the wait ends on this save and not on an earlier one. If nothing was ever recorded
    // the result is a null Json, which fails the caller's comparison.
    Json saveAndWait()
    {
        const std::size_t before = store.storeSaves.size();
        tap(QStringLiteral("store-save"));
        waitFor([&] { return store.storeSaves.size() > before; });
        return store.storeSaves.empty() ? Json() : store.storeSaves.back();
    }
};

TEST_F(OnlineStoreSettingsTest, EachLocationShowsWhetherItsStoreIsSetUpAndWhereItIs)
{
    open<app::OnlineStoreSettingsScreen>();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shownText(QStringLiteral("store-Main street-subtitle")), l.osNotSetUp());
    // The server's address keeps its own direction beside the state in a right-to-left page.
    EXPECT_EQ(shownText(QStringLiteral("store-Harbour-subtitle")),
              QStringLiteral("\u2068Published\u2069 · \u2068https://shop.example/harbour\u2069"));
    // This store has no address of its own to show, so the slug stands in that place.
    EXPECT_EQ(shownText(QStringLiteral("store-Depot-subtitle")),
              QStringLiteral("\u2068Hidden\u2069 · \u2068depot\u2069"));
}

TEST_F(OnlineStoreSettingsTest, ALocationWithoutAStoreStartsFromItsNameAndSendsBlanksAsNull)
{
    openForm(QStringLiteral("Main street"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("store-name"))->text(), QStringLiteral("Main street"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("store-slug"))->text(), QString());
    // The name is already filled in from the location, so typing starts at the slug, the first
    // thing still missing.
    EXPECT_TRUE(find<QLineEdit>(QStringLiteral("store-slug"))->hasFocus());
    EXPECT_FALSE(on(QStringLiteral("store-published")));
    EXPECT_FALSE(on(QStringLiteral("store-discount")));
    EXPECT_FALSE(shown(QStringLiteral("store-discount-percent")));

    tap(QStringLiteral("store-discount"));
    EXPECT_TRUE(shown(QStringLiteral("store-discount-percent")));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("store-discount-percent"))->text(),
              QStringLiteral("0"));
    // Turned off again, which hides the percent field. Its text is still sent: " 7 " arrives as
    // "7" beside a "discount_enabled" of false.
    tap(QStringLiteral("store-discount"));
    type(QStringLiteral("store-discount-percent"), QStringLiteral(" 7 "));
    type(QStringLiteral("store-slug"), QStringLiteral(" Riverside-Shop "));
    type(QStringLiteral("store-name"), QStringLiteral("   "));
    type(QStringLiteral("store-country"), QStringLiteral("ke"));
    type(QStringLiteral("store-phone"), QStringLiteral("  "));
    find<QPlainTextEdit>(QStringLiteral("store-about"))->setPlainText(QStringLiteral(" \n "));
    const Json body = saveAndWait();
    // Texts are trimmed, the slug is put in lower case and the country in upper case. Blank
    // optional fields become null, including "whatsapp", which was never touched, while a blank
    // name stays an empty text.
    EXPECT_EQ(body.dump(),
              Json({{"slug", "riverside-shop"},
                    {"name", ""},
                    {"country", "KE"},
                    {"contact_phone", nullptr},
                    {"whatsapp", nullptr},
                    {"about", nullptr},
                    {"is_published", false},
                    {"discount_enabled", false},
                    {"discount_percent", "7"}})
                  .dump());
    EXPECT_EQ(lastRequestTo(QStringLiteral("online-stores/loc-1")).method, "PUT");
}

TEST_F(OnlineStoreSettingsTest, CasesAreChangedByUnicodeWhateverTheLanguage)
{
    // Turkish has its own pairs for the letter i: by its rules "ISTANBUL" would begin with a
    // dotless ı in lower case, and "in" would become "İN". It also writes decimals with a comma,
    // so 10.5 must not turn into "10,5".
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    openForm(QStringLiteral("Harbour"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("store-discount-percent"))->text(),
              QStringLiteral("10.5"));
    type(QStringLiteral("store-slug"), QStringLiteral("ISTANBUL-Shop"));
    type(QStringLiteral("store-country"), QStringLiteral("in"));
    const Json body = saveAndWait();
    // The default locale belongs to the whole process, so it is set back for the tests that
    // follow.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(body["slug"], "istanbul-shop");
    EXPECT_EQ(body["country"], "IN");
    EXPECT_EQ(body["discount_percent"], "10.5");
}

TEST_F(OnlineStoreSettingsTest, SaveIsHeldWhileItRunsThenTheFormClosesAndTheListLoadsAgain)
{
    openForm(QStringLiteral("Depot"));
    // Taken with the form open, after the list's first load, so a higher count later means the
    // list was read again.
    const qsizetype lists = requestsTo(QStringLiteral("online-stores"));
    // Refuses one save. The message under the "slug" key is what the person gets to read.
    server.fault(FakeAnswer::json(422, {{"errors", {{"slug", {"That address is taken."}}}}}),
                 QStringLiteral("online-stores/loc-3"), 1);
    tap(QStringLiteral("store-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("That address is taken."); }));
    EXPECT_TRUE(find(QStringLiteral("store-form"))) << "a refused save keeps the form";
    // Clears the refusal, so that the message checked at the end can only come from the second
    // save.
    app::SnackBar::of(&window.window())->dismiss();

    type(QStringLiteral("store-slug"), QStringLiteral("depot-shop"));
    tap(QStringLiteral("store-published"));
    // Held, so that the save is still running when the button is checked.
    server.fault(FakeAnswer::json(200, {{"data", Json::object()}}).held(),
                 QStringLiteral("online-stores/loc-3"), 1);
    tap(QStringLiteral("store-save"));
    // The refused save was the first request and this is the second.
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("online-stores/loc-3")) == 2; }));
    EXPECT_FALSE(enabled(QStringLiteral("store-save")));
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("store-form")) == nullptr; }));
    EXPECT_EQ(snack(), l.catSaved());
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("online-stores")) > lists; }));
    EXPECT_EQ(lastRequestTo(QStringLiteral("online-stores/loc-3")).jsonBody()["is_published"],
              true);
}

} // namespace
} // namespace pos::test
