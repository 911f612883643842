// The receipt templates against the fake server: each template's fields and switch as sent,
// one template saved alone with its blanks as null, and the save held while it runs.
#include "pos_app/screens/back_office/kit/sliced_column.h"
#include "pos_app/screens/back_office/settings/receipt_settings_screen.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/settings/settings_fixture.h"

#include <QPlainTextEdit>

namespace pos::test {
namespace {

// Edits the blocks of the receipt templates, one per paper width, and checks that saving one block
// sends that template alone. The width is the end of each widget's name and also the key in the
// server's stored templates, so a test can compare a block with its stored copy. The constructor
// stores two templates before the screen is opened, and tests that need others change them before
// calling openReceipts(). saveAndWait() counts the earlier PUTs before it clicks, so the body it
// returns belongs to its own save.
class ReceiptSettingsScreenTest : public SettingsTest {
protected:
    ReceiptSettingsScreenTest()
    {
        // Width 58 has no logo key at all, and width 80 has the text "true" in its place. Neither
        // may switch the logo on.
        business().receipt["templates"] = {
            {"58", {{"header", "Corner"}, {"footer", nullptr}, {"tax_number", "VAT 1"}}},
            {"80",
             {{"header", nullptr},
              {"footer", "Get well soon"},
              {"tax_number", nullptr},
              {"show_logo", "true"}}},
        };
    }
    void openReceipts()
    {
        openScreen<app::ReceiptSettingsScreen>();
        ASSERT_TRUE(loaded());
    }
    QPlainTextEdit* textBox(const QString& name) { return shownOne<QPlainTextEdit>(name); }
    bool logoOn(const QString& width)
    {
        return shownOne<app::ChoiceTile>(QStringLiteral("receipt-logo-") + width)->isChecked();
    }
    Json saveAndWait(const QString& width)
    {
        const qsizetype before = sent("PUT", QStringLiteral("receipt-templates")).size();
        click(QStringLiteral("receipt-save-") + width);
        return awaitBody("PUT", QStringLiteral("receipt-templates"), before);
    }
};

TEST_F(ReceiptSettingsScreenTest, EachTemplateStartsAsSentAndTheLogoOnlyForExactlyTrue)
{
    // This template has nothing but a real true, so it is the one whose logo is on, and its
    // missing texts must not fail the load.
    business().receipt["templates"]["112"] = {{"show_logo", true}};
    openReceipts();
    EXPECT_EQ(textOf(QStringLiteral("receipt-paper-58")), l.bizPaper(u"58"));
    EXPECT_EQ(textBox(QStringLiteral("receipt-header-58"))->toPlainText(),
              QStringLiteral("Corner"));
    EXPECT_EQ(textBox(QStringLiteral("receipt-footer-58"))->toPlainText(), QString());
    EXPECT_EQ(fieldText(QStringLiteral("receipt-tax-58")), QStringLiteral("VAT 1"));
    EXPECT_EQ(textBox(QStringLiteral("receipt-footer-80"))->toPlainText(),
              QStringLiteral("Get well soon"));
    EXPECT_FALSE(logoOn(QStringLiteral("58"))) << "absent";
    EXPECT_FALSE(logoOn(QStringLiteral("80"))) << "the text true";
    EXPECT_TRUE(logoOn(QStringLiteral("112")));
    EXPECT_TRUE(textBox(QStringLiteral("receipt-header-58"))->hasFocus());
}

TEST_F(ReceiptSettingsScreenTest, OneTemplateIsSavedAloneWithItsBlanksAsNull)
{
    openReceipts();
    // Spaces and a line break alone count as blank and are sent as null. In the footer just the
    // outer spaces go, and the break between its two lines stays.
    textBox(QStringLiteral("receipt-header-80"))->setPlainText(QStringLiteral("   \n  "));
    textBox(QStringLiteral("receipt-footer-80"))->setPlainText(QStringLiteral(" Thank you\nBye "));
    setField(QStringLiteral("receipt-tax-80"), QStringLiteral(" VAT 9 "));
    // The switch starts off, because the stored "true" is a text. One click therefore turns it on,
    // and the body carries a real true.
    click(QStringLiteral("receipt-logo-80"));
    // An edit in the other block, left unsaved. It must neither reach the server with this save
    // nor be lost by it.
    textBox(QStringLiteral("receipt-header-58"))->setPlainText(QStringLiteral("Not saved"));
    EXPECT_EQ(saveAndWait(QStringLiteral("80")).dump(),
              Json({{"paper_width", "80"},
                    {"header", nullptr},
                    {"footer", "Thank you\nBye"},
                    {"tax_number", "VAT 9"},
                    {"show_logo", true}})
                  .dump())
        << "the width of the number 80 goes back as its text";
    ASSERT_TRUE(waitFor([&] { return snack() == l.catSaved(); }));
    EXPECT_EQ(sent("PUT", QStringLiteral("receipt-templates")).size(), 1);
    EXPECT_EQ(business().receipt["templates"]["58"]["header"], "Corner");
    EXPECT_EQ(business().receipt["templates"]["80"]["footer"], "Thank you\nBye");
    EXPECT_EQ(textBox(QStringLiteral("receipt-header-58"))->toPlainText(),
              QStringLiteral("Not saved"))
        << "the other template keeps its edit";
    // The one GET is the first load. A reload after the save would have replaced the unsaved
    // header of the other block.
    EXPECT_EQ(sent("GET", QStringLiteral("receipt-templates")).size(), 1) << "no reload";
}

TEST_F(ReceiptSettingsScreenTest, SaveIsHeldWhileItRunsAndARefusalIsTold)
{
    openReceipts();
    // Set after the load, which reads the same path, so the held answer meets the save.
    server.fault(FakeAnswer::json(200, {{"data", Json::object()}}).held(),
                 QStringLiteral("receipt-templates"), 1);
    click(QStringLiteral("receipt-save-58"));
    ASSERT_TRUE(
        waitFor([&] { return sent("PUT", QStringLiteral("receipt-templates")).size() == 1; }));
    EXPECT_FALSE(enabled(QStringLiteral("receipt-save-58")));
    // The hold covers the block being saved alone, so the other template can still be saved
    // meanwhile.
    EXPECT_TRUE(enabled(QStringLiteral("receipt-save-80")));
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("receipt-save-58")); }));

    server.fault(FakeAnswer::json(422, {{"errors", {{"header", {"The header is too long."}}}}}),
                 QStringLiteral("receipt-templates"), 1);
    click(QStringLiteral("receipt-save-80"));
    // The first text listed under the field's name in the errors is what the person reads, and the
    // block keeps its content.
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("The header is too long."); }));
    EXPECT_EQ(textBox(QStringLiteral("receipt-footer-80"))->toPlainText(),
              QStringLiteral("Get well soon"));
}

// Ten thousand templates once built ten thousand blocks before the window answered again; they
// are made a slice at a time as they come into sight, as every other long list is.
TEST_F(ReceiptSettingsScreenTest, TenThousandTemplatesAreShownWithoutMakingEveryBlock)
{
    constexpr int count = 10'000;
    Json many = Json::object();
    // The widths run from 100000 to 109999. With equally many digits they sort the same as texts
    // and as numbers, so "Shop 0" comes first either way.
    for (int i = 0; i < count; ++i)
        many[std::to_string(100'000 + i)] = {{"header", "Shop " + std::to_string(i)}};
    business().receipt["templates"] = many;
    openReceipts();
    const auto made = window.window().findChildren<QPlainTextEdit*>().size();
    // Each block has two text boxes, so the number of boxes is twice the number of blocks. At
    // least one slice must exist, and no more than the column makes in sight, far below the 20,000
    // boxes of the full list.
    EXPECT_GE(made, 2 * static_cast<qsizetype>(app::SlicedColumn::sliceSize)) << "header, footer";
    EXPECT_LE(made, 2 * static_cast<qsizetype>(app::SlicedColumn::madeInSightAbove));
    EXPECT_EQ(textBox(QStringLiteral("receipt-header-100000"))->toPlainText(),
              QStringLiteral("Shop 0"));
    EXPECT_TRUE(textBox(QStringLiteral("receipt-header-100000"))->hasFocus());
    // Saving the second block shows that a block made as part of a slice is wired to its own
    // template.
    EXPECT_EQ(saveAndWait(QStringLiteral("100001"))["header"], "Shop 1");
}

TEST_F(ReceiptSettingsScreenTest, ATemplateWithoutAPaperWidthFailsTheLoad)
{
    // The stored templates are keyed by their width and cannot lack one, so this answer is written
    // by hand.
    server.on("GET", QStringLiteral("receipt-templates"), [](const RecordedRequest&) {
        return FakeAnswer::json(200, {{"data", {{{"header", "No width"}}}}});
    });
    openReceipts();
    EXPECT_TRUE(shown(QStringLiteral("manager-problem")));
}

} // namespace
} // namespace pos::test
