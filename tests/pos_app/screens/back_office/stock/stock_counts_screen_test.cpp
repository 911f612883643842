// Stock counts as the staff count: the list and its start dialog, the typed quantities kept
// across a product added, what the save sends, the questions before completing and cancelling,
// the steps held while a call runs, and counts the screen cannot read.
#include "pos_app/screens/back_office/stock/stock_count_screen.h"
#include "pos_app/screens/back_office/stock/stock_counts_screen.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/back_office/stock/stock_levels_fixture.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

namespace pos::test {
namespace {

// Drives the stock count list and the screen of a single count through a test window, then checks
// both what is shown and what reached the fake server. Most tests start a count directly in the
// server's data, sometimes edit its lines there, and open it from the list by its row. Edits to
// the count therefore have to come before the screen loads it. Typed and scanned quantities are
// then compared with the body of the last PUT to the count's lines, and requests are counted to
// prove that something was not sent.
class StockCountsScreenTest : public StockLevelsTest {
protected:
    // These are the figures the counts at loc-1 are measured against: v1 is expected at 12 and v2
    // at 5, so a counted 8 of v1 later shows as a difference of -4.
    StockCountsScreenTest()
    {
        setStock("v1", "loc-1", "12.000");
        setStock("v2", "loc-1", "5.000");
    }
    // The count at Main street, opened from the list so that closing it goes back there.
    void openCount(const std::string& id)
    {
        open(new app::StockCountsScreen(providers));
        const QString row = QStringLiteral("count-row-") + QString::fromStdString(id);
        ASSERT_TRUE(shownWhenLoaded(row));
        QTest::mouseClick(window.find<QWidget>(row), Qt::LeftButton);
        ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-heading")));
    }
    // A reference into the server's own data, so a test can change a count before it is loaded or
    // read what was stored. The id must exist, as the result is dereferenced at once.
    Json& countOf(const std::string& id) { return *rowById(levels.counts, id); }
    // Gives the lines of the last save only; a body without lines yields a null Json, which then
    // fails the comparison with an array instead of throwing.
    Json sentLines(const std::string& id) const
    {
        return lastBody("PUT",
                        QStringLiteral("stock-counts/%1/lines").arg(QString::fromStdString(id)))
            .value("lines", Json());
    }
    // One line as the app is expected to send it: the quantity as text, or null for a product
    // nobody has counted.
    static Json line(const char* variant, Json counted)
    {
        return {{"variant_id", variant}, {"counted", std::move(counted)}};
    }
    // The field that has the focus in the window, or gets it when the window is active again.
    QWidget* focused() { return window.window().focusWidget(); }
    // Compares the wording as well as the presence of the dialog, because completing and
    // cancelling ask through the same confirm-question widget.
    bool questionShown(const QString& question)
    {
        return waitFor([&] {
            auto* text = inDialog<app::ThemedText>(QStringLiteral("confirm-question"));
            return text && text->text() == question;
        });
    }
    // What a keyboard-wedge scanner does: its keys go where the focus is, then Enter.
    void scanWhereFocused(const QString& code)
    {
        QWidget* into = focused();
        ASSERT_TRUE(into);
        QTest::keyClicks(into, code);
        QTest::keyClick(into, Qt::Key_Return);
        // Lets events posted by the Enter run before the next scan looks up the focus again.
        QCoreApplication::processEvents();
    }
    // The buttons that change a count. Tests go through them together, since they are disabled
    // together while a call or a question is pending and are all gone once the count is completed.
    const QStringList steps{QStringLiteral("count-add"), QStringLiteral("count-save"),
                            QStringLiteral("count-complete"), QStringLiteral("count-cancel")};
};

TEST_F(StockCountsScreenTest,
       CompletingUnchangedFieldsSendsEveryPrefilledTextOrNullBeforeTheQuestion)
{
    const std::string id = levels.startCount("loc-1");
    // Stored with three decimals as the server keeps it; the field is expected to show the shorter
    // "8", and the save then sends that shown text.
    countOf(id)["items"][0]["counted"] = "8.000";
    openCount(id);
    EXPECT_EQ(field(QStringLiteral("count-v1"))->text(), QStringLiteral("8"));
    EXPECT_EQ(field(QStringLiteral("count-v2"))->text(), QString());
    EXPECT_EQ(window.text(QStringLiteral("count-line-v1-subtitle")),
              l.invExpected(QStringLiteral("12")));

    window.click(QStringLiteral("count-complete"));
    ASSERT_TRUE(questionShown(l.invCompleteConfirm()));
    // Pressing complete saves the lines first, even though nothing was typed, so the server
    // already holds what the person sees when the question appears. The field left empty goes as
    // null, not as zero.
    EXPECT_EQ(sentLines(id), Json::array({line("v1", "8"), line("v2", nullptr)}));
    // Saving is not completing: the complete call must wait for the yes below.
    EXPECT_EQ(requests("POST",
                       QStringLiteral("stock-counts/%1/complete").arg(QString::fromStdString(id))),
              0);
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.invCountDone(); }));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-line-v1-trailing")));
    // Counted 8 against an expected 12 gives -4, and the trailing zeros of both figures are
    // dropped.
    EXPECT_EQ(figure(QStringLiteral("count-line-v1-trailing")), QStringLiteral("8 (-4)"));
    EXPECT_EQ(window.text(QStringLiteral("count-status")), l.accCompleted());
    for (const QString& step : steps)
        EXPECT_FALSE(window.find(step)) << step.toStdString();
    // Completing moves the stock of v1 from 12 to the counted 8, while v2, sent as null, keeps its
    // 5.
    EXPECT_EQ(catalogue.stockOf("v1", "loc-1"), "8.000");
    EXPECT_EQ(catalogue.stockOf("v2", "loc-1"), "5.000") << "what was not counted stays";
}

TEST_F(StockCountsScreenTest, TypedTextsGoTrimmedAndBlanksAsNull)
{
    const std::string id = levels.startCount("loc-1");
    // v2 starts with a stored count so that blanking its field has something to take back: the
    // null sent below replaces the 3.
    countOf(id)["items"][1]["counted"] = "3.000";
    openCount(id);
    // A zero is a real count, meaning none were found, and must stay apart from a blank field.
    // Here "  0 " is trimmed to "0", while three spaces trim to nothing and go as null.
    type(QStringLiteral("count-v1"), QStringLiteral("  0 "));
    type(QStringLiteral("count-v2"), QStringLiteral("   "));
    window.click(QStringLiteral("count-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.catSaved(); }));
    EXPECT_EQ(sentLines(id), Json::array({line("v1", "0"), line("v2", nullptr)}));
}

TEST_F(StockCountsScreenTest, ACompletedCountShowsEachCountWithItsDifference)
{
    const std::string id = levels.startCount("loc-1");
    // The reference stays valid through the edits below because they add to this count's items and
    // leave the list of counts itself alone.
    Json& count = countOf(id);
    count["status"] = "completed";
    count["items"][0]["counted"] = "10.000";
    count["items"][0]["difference"] = "-2.000";
    count["items"][1]["counted"] = "5.000";
    // A line with nothing but its variant id. The screen has to load it all the same, reading the
    // missing expected quantity as 0 but the missing count as not counted.
    count["items"].push_back({{"variant_id", "v9"},
                              {"name", nullptr},
                              {"expected", nullptr},
                              {"counted", nullptr},
                              {"difference", nullptr}});
    openCount(id);
    EXPECT_EQ(figure(QStringLiteral("count-line-v1-trailing")), QStringLiteral("10 (-2)"));
    EXPECT_EQ(figure(QStringLiteral("count-line-v2-trailing")), QStringLiteral("5"));
    EXPECT_EQ(window.text(QStringLiteral("count-line-v9-trailing")), l.invNotCounted())
        << "a line nobody counted is not shown as counted none";
    EXPECT_EQ(window.text(QStringLiteral("count-line-v9-subtitle")),
              l.invExpected(QStringLiteral("0")));
    // A completed count shows its figures as text, so there must be no field left to type into.
    EXPECT_FALSE(field(QStringLiteral("count-v1")));
}

TEST_F(StockCountsScreenTest, TypedTextsSurviveAProductAddedAndAProductOnTheCountIsSentOnce)
{
    // Without a stock record v2 is not on the count when it starts, which leaves it free to be
    // added through the picker.
    catalogue.products[1]["variants"][0]["stock"] = Json::array();
    const std::string id = levels.startCount("loc-1");
    openCount(id);
    type(QStringLiteral("count-v1"), QStringLiteral("4"));
    window.click(QStringLiteral("count-add"));
    pick(QStringLiteral("v2"));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-v2")));
    // Adding a product sends the whole set of lines, including the 4 that was typed but never
    // saved. That is how the typed text survives the reload that brings in the new line; v2 joins
    // with null because picking it counts nothing yet.
    EXPECT_EQ(sentLines(id), Json::array({line("v1", "4"), line("v2", nullptr)}));
    EXPECT_EQ(field(QStringLiteral("count-v1"))->text(), QStringLiteral("4"));
    EXPECT_EQ(field(QStringLiteral("count-v2"))->text(), QString());
    EXPECT_TRUE(waitFor([&] { return focused() == field(QStringLiteral("count-v2")); }));

    type(QStringLiteral("count-v1"), QStringLiteral("9"));
    type(QStringLiteral("count-v2"), QStringLiteral("1"));
    window.click(QStringLiteral("count-add"));
    pick(QStringLiteral("v1"));
    // Picking v1 again only moves the focus to its field. The 9 typed there must remain, and no
    // second line for the same product may be sent.
    EXPECT_TRUE(waitFor([&] { return focused() == field(QStringLiteral("count-v1")); }))
        << "a product on the count is counted where it stands";
    window.click(QStringLiteral("count-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.catSaved(); }));
    // One PUT from adding v2 and one from the save button; picking v1 while it was already on the
    // count added none.
    EXPECT_EQ(
        requests("PUT", QStringLiteral("stock-counts/%1/lines").arg(QString::fromStdString(id))),
        2);
    EXPECT_EQ(sentLines(id), Json::array({line("v1", "9"), line("v2", "1")}));
    EXPECT_EQ(countOf(id)["items"][0]["counted"], "9.000") << "the server kept the count";
}

TEST_F(StockCountsScreenTest, AScannerAloneCountsEachItemOnItsLineOrOnALineItAdds)
{
    // As v2 has no stock record, its barcode has to bring in a new line rather than find one.
    catalogue.products[1]["variants"][0]["stock"] = Json::array();
    const std::string id = levels.startCount("loc-1");
    openCount(id);
    ASSERT_TRUE(waitFor([&] { return focused() == scanField(); }))
        << "the scan field has the focus first, so a scan is not typed into a quantity";
    scanWhereFocused(QStringLiteral("590123"));
    ASSERT_TRUE(waitFor([&] { return field(QStringLiteral("count-v1"))->text() == "1"; }));
    // The next two scans follow each other without a wait, so neither may be lost. After the first
    // scan's 1 comes another 1 and then the box of 12, which makes 14.
    scanWhereFocused(QStringLiteral("590123"));
    scanWhereFocused(QStringLiteral("590999")); // a box of 12
    ASSERT_TRUE(waitFor([&] { return field(QStringLiteral("count-v1"))->text() == "14"; }));
    EXPECT_EQ(focused(), scanField());
    EXPECT_EQ(
        requests("PUT", QStringLiteral("stock-counts/%1/lines").arg(QString::fromStdString(id))), 0)
        << "a line on the count is counted where it stands";

    scanWhereFocused(QStringLiteral("4001"));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-v2")));
    // A scan that adds a line counts its item in the same request, so v2 goes as "1", where a
    // product picked by hand goes as null. The 14 scanned so far but not saved travels along with
    // it.
    EXPECT_EQ(sentLines(id), Json::array({line("v1", "14"), line("v2", "1")}));
    EXPECT_EQ(field(QStringLiteral("count-v2"))->text(), QStringLiteral("1"));
    EXPECT_EQ(field(QStringLiteral("count-v1"))->text(), QStringLiteral("14"));
    // The reload has built the lines anew, and the focus must be back on the scan field or the
    // next code would be typed somewhere else.
    ASSERT_TRUE(waitFor([&] { return focused() == scanField(); }));

    // An unknown code is reported and leaves the counts as they were.
    scanWhereFocused(QStringLiteral("777"));
    EXPECT_TRUE(waitFor([&] { return snack() == l.unknownBarcode(QStringLiteral("777")); }));
    EXPECT_EQ(field(QStringLiteral("count-v1"))->text(), QStringLiteral("14"));
}

// Mended: in French a counted "2,5" went to the server as typed, which refused it, and the
// count shown came back with a point. The fields show and read the decimal comma, a scan counts
// on from it, and the server gets points; a count that does not read is refused before sending.
TEST_F(StockCountsScreenTest, InFrenchCountsReadTheDecimalCommaAndTheServerGetsAPoint)
{
    core::MoneyFormat::useLocale("fr");
    // The locale is shared by the whole process, so it is put back by a guard, which also runs
    // when an ASSERT leaves the test early. Without it later tests would read and show French
    // numbers.
    const auto english = qScopeGuard([] { core::MoneyFormat::useLocale("en"); });
    const std::string id = levels.startCount("loc-1");
    countOf(id)["items"][0]["counted"] = "8.500";
    openCount(id);
    EXPECT_EQ(field(QStringLiteral("count-v1"))->text(), QStringLiteral("8,5"));
    ASSERT_TRUE(waitFor([&] { return focused() == scanField(); }));
    // The scan adds 1 to the 8,5 in the field, which works only if the comma is read as the
    // decimal sign; the result is written back as 9,5.
    scanWhereFocused(QStringLiteral("590123"));
    ASSERT_TRUE(waitFor([&] { return field(QStringLiteral("count-v1"))->text() == u"9,5"; }));
    type(QStringLiteral("count-v2"), QStringLiteral("1 002,25"));
    window.click(QStringLiteral("count-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.catSaved(); }));
    // The space between the thousands is dropped and the comma becomes a point, so "1 002,25" is
    // sent as "1002.25".
    EXPECT_EQ(sentLines(id), Json::array({line("v1", "9.5"), line("v2", "1002.25")}));

    const QString path = QStringLiteral("stock-counts/%1/lines").arg(QString::fromStdString(id));
    // A negative quantity, two commas, four decimals and plain letters: each has to be refused on
    // its own.
    for (const char* typed : {"-1", "2,5,0", "1,2345", "abc"}) {
        SCOPED_TRACE(typed);
        // Clears the message of the round before, which has the same text and would otherwise
        // satisfy the wait below before this save was even checked.
        app::SnackBar::of(&window.window())->dismiss();
        type(QStringLiteral("count-v2"), QString::fromLatin1(typed));
        window.click(QStringLiteral("count-save"));
        ASSERT_TRUE(waitFor([&] { return snack() == l.quantityCountedInvalid(); }));
        EXPECT_TRUE(waitFor([&] { return field(QStringLiteral("count-v2"))->hasFocus(); }));
    }
    // The single PUT is the valid save above; the four refused texts added none.
    EXPECT_EQ(requests("PUT", path), 1) << "nothing sent that does not read";
}

TEST_F(StockCountsScreenTest, ATypedQuantityGoesBackToScanningOnEnterAndAScanScrollsToItsLine)
{
    // Enough lines that the first one is out of sight at the list's end.
    for (int i = 0; i < 40; ++i) {
        const std::string variant = "vx" + std::to_string(i);
        catalogue.products.push_back(product(("px" + std::to_string(i)).c_str(),
                                             ("Item " + std::to_string(i)).c_str(), variant.c_str(),
                                             nullptr, {}, Json::array()));
        setStock(variant, "loc-1", "1.000");
    }
    const std::string id = levels.startCount("loc-1");
    openCount(id);
    ASSERT_TRUE(waitFor([&] { return focused() == scanField(); }));
    QLineEdit* first = field(QStringLiteral("count-v1"));
    ASSERT_TRUE(first);
    QScrollArea* area = nullptr;
    // Climbs from the field to the nearest scroll area around it, stopping as soon as one is
    // found.
    for (QWidget* up = first->parentWidget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QScrollArea*>(up);
    ASSERT_TRUE(area);
    // Scrolls to the end so that v1 is out of sight and only the scan can bring it back.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    scanWhereFocused(QStringLiteral("590123"));
    ASSERT_TRUE(waitFor([&] { return first->text() == "1"; }));
    const QRect shown = area->viewport()->rect();
    // The field's rectangle is mapped into the viewport's coordinates, and contains asks for all
    // of it, so a field that is half cut off fails.
    EXPECT_TRUE(shown.contains(QRect(first->mapTo(area->viewport(), QPoint(0, 0)), first->size())))
        << "the line a scan counted is brought into sight";

    type(QStringLiteral("count-v1"), QStringLiteral("30"));
    // Enter in a quantity field hands the focus back to scanning. Were the focus to stay, the next
    // code's digits would land behind the 30; instead the scan counts on to 31.
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return focused() == scanField(); }));
    scanWhereFocused(QStringLiteral("590123"));
    EXPECT_TRUE(waitFor([&] { return first->text() == "31"; }));
}

// The message about an unknown code stays while the next scans come: it rises above the line a
// scan just counted at the list's bottom edge instead of hiding it.
TEST_F(StockCountsScreenTest, TheUnknownCodesMessageNeverHidesTheLineJustScanned)
{
    // Each item gets its own barcode, 39 followed by its number, so that lines far down the list
    // can be scanned.
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        catalogue.products.push_back(product(("px" + n).c_str(), ("Item " + n).c_str(),
                                             ("vx" + n).c_str(), nullptr, {"39" + n},
                                             Json::array()));
        setStock("vx" + n, "loc-1", "1.000");
    }
    const std::string id = levels.startCount("loc-1");
    openCount(id);
    ASSERT_TRUE(waitFor([&] { return focused() == scanField(); }));
    scanWhereFocused(QStringLiteral("777"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.unknownBarcode(QStringLiteral("777")); }));
    app::SnackBar* bar = app::SnackBar::of(scanField());
    for (const char* code : {"3920", "3921", "3939"}) {
        SCOPED_TRACE(code);
        // Dropping the first two characters of the code leaves the item's number: "3920" belongs
        // to vx20.
        const QString variant = QStringLiteral("vx") + QString::fromLatin1(code).mid(2);
        // Up again for its whole time, as another unknown code puts it, whatever the clock.
        bar->showMessage(l.unknownBarcode(QStringLiteral("777")));
        scanWhereFocused(QString::fromLatin1(code));
        ASSERT_TRUE(waitFor([&] { return field("count-" + variant)->text() == "1"; }));
        QCoreApplication::processEvents();
        auto* line = window.find<QWidget>(QStringLiteral("count-line-") + variant);
        ASSERT_TRUE(line);
        // Checked first because a message that had already gone could not cover the line, and the
        // comparison below would then prove nothing.
        ASSERT_TRUE(bar->isVisible()) << "the message is still up";
        // The bar's geometry is relative to its parent, so the line is mapped to that same parent
        // before the two rectangles are compared.
        const QRect shown(line->mapTo(bar->parentWidget(), QPoint()), line->size());
        EXPECT_FALSE(bar->geometry().intersects(shown));
    }
}

TEST_F(StockCountsScreenTest, StartingACountWhereOneIsOpenOffersThatOne)
{
    const std::string openId = levels.startCount("loc-1");
    open(new app::StockCountsScreen(providers));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-row-") + QString::fromStdString(openId)));
    // Starts from the dialog with its preselected location, which is the one that already has an
    // open count, and stops at the choice offered instead of a new count.
    const auto startAtMainStreet = [&] {
        window.click(QStringLiteral("count-new"));
        ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("count-start")) != nullptr; }));
        press(QStringLiteral("count-start"));
        ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("choose-open")) != nullptr; }));
    };
    startAtMainStreet();
    EXPECT_EQ(inDialog<app::ThemedText>(QStringLiteral("dialog-title"))->text(),
              l.invCountStillOpen({.number = QStringLiteral("SC-1001"),
                                   .location = QStringLiteral("Main street")}));
    press(QStringLiteral("choose-open"));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-heading")));
    // Taking up the open count creates nothing: no POST goes out and the server still holds one
    // count.
    EXPECT_EQ(requests("POST", QStringLiteral("stock-counts")), 0);
    EXPECT_EQ(levels.counts.size(), 1u);

    stack->pop();
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-row-") + QString::fromStdString(openId)));
    startAtMainStreet();
    press(QStringLiteral("choose-cancel"));
    // Backing out of the choice has to free the button again, or no count could be started until
    // the list was opened anew.
    EXPECT_TRUE(waitFor([&] { return window.enabled(QStringLiteral("count-new")); }));
    EXPECT_EQ(requests("POST", QStringLiteral("stock-counts")), 0);

    startAtMainStreet();
    press(QStringLiteral("choose-new"));
    ASSERT_TRUE(waitFor([&] { return requests("POST", QStringLiteral("stock-counts")) == 1; }));
    EXPECT_EQ(levels.counts.size(), 2u) << "a second count is the person's choice";
}

TEST_F(StockCountsScreenTest, TheStepsStayDisabledWhileACallRuns)
{
    const std::string id = levels.startCount("loc-1");
    openCount(id);
    // With the answer held back, the save stays under way long enough to look at the buttons.
    stock.holdAnswers = true;
    window.click(QStringLiteral("count-save"));
    // Waits until the request has reached the server, so the buttons are checked during the call
    // and not before it.
    ASSERT_TRUE(waitFor([&] {
        return server
                   .requestsTo(
                       QStringLiteral("stock-counts/%1/lines").arg(QString::fromStdString(id)))
                   .size() == 1;
    }));
    for (const QString& step : steps)
        EXPECT_FALSE(window.enabled(step)) << step.toStdString();
    // Cleared before the held answers are let go, so that later requests are answered as usual.
    stock.holdAnswers = false;
    releaseHeldAnswers();
    ASSERT_TRUE(waitFor([&] { return snack() == l.catSaved(); }));
    for (const QString& step : steps)
        EXPECT_TRUE(window.enabled(step)) << step.toStdString();

    window.click(QStringLiteral("count-cancel"));
    ASSERT_TRUE(questionShown(l.invCancelCountConfirm()));
    for (const QString& step : steps)
        EXPECT_FALSE(window.enabled(step)) << "also while a question is open";
    // Declining the question must give the buttons back, just as a finished call does.
    press(QStringLiteral("confirm-cancel"));
    EXPECT_TRUE(waitFor([&] { return window.enabled(QStringLiteral("count-save")); }));
}

TEST_F(StockCountsScreenTest, CancellingAsksFirstAndGoesBackToTheListOnlyWhenConfirmed)
{
    const std::string id = levels.startCount("loc-1");
    openCount(id);
    const QString cancel = QStringLiteral("stock-counts/%1/cancel").arg(QString::fromStdString(id));
    window.click(QStringLiteral("count-cancel"));
    ASSERT_TRUE(questionShown(l.invCancelCountConfirm()));
    press(QStringLiteral("confirm-cancel"));
    // Leaves time for a request that should not come, since a count of zero taken at once would
    // prove little.
    settle();
    EXPECT_EQ(requests("POST", cancel), 0);
    // Two screens deep means the count is still open on top of the list.
    EXPECT_EQ(stack->depth(), 2);

    window.click(QStringLiteral("count-cancel"));
    ASSERT_TRUE(questionShown(l.invCancelCountConfirm()));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; }));
    EXPECT_EQ(requests("POST", cancel), 1);
    // The cancelled count keeps its row, and its changed status can only come from a fresh load,
    // because the list was first read while it was still being counted.
    ASSERT_TRUE(waitFor([&] {
        return shownText(QStringLiteral("count-row-%1-subtitle").arg(QString::fromStdString(id))) ==
            l.opsStatusCancelled();
    })) << "the list loads again";
}

TEST_F(StockCountsScreenTest, StartingACountAtTheChosenLocationOpensItAndTheListLoadsAgainAfter)
{
    open(new app::StockCountsScreen(providers));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("counts-empty")));
    EXPECT_EQ(window.text(QStringLiteral("counts-empty")), l.invNoCounts());
    stock.holdAnswers = true;
    window.click(QStringLiteral("count-new"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("count-start")) != nullptr; }));
    EXPECT_FALSE(window.enabled(QStringLiteral("count-new")));
    auto* location = inDialog<QComboBox>(QStringLiteral("count-location"));
    EXPECT_EQ(location->currentData().toString(), QStringLiteral("loc-1"));
    EXPECT_EQ(location->count(), 3) << "a closed location takes no count";
    EXPECT_TRUE(location->hasFocus());
    // Picks a location other than the preselected loc-1, so the body checked below shows that the
    // choice was sent and not the default.
    location->setCurrentIndex(location->findData(QStringLiteral("loc-2")));
    press(QStringLiteral("count-start"));
    ASSERT_TRUE(waitFor([&] { return requests("POST", QStringLiteral("stock-counts")) == 1; }));
    // The button stays off from the opening of the dialog until the server answers, which keeps a
    // second press from starting another count.
    EXPECT_FALSE(window.enabled(QStringLiteral("count-new"))) << "until the count has started";
    stock.holdAnswers = false;
    releaseHeldAnswers();
    EXPECT_EQ(lastBody("POST", QStringLiteral("stock-counts")), Json({{"location_id", "loc-2"}}));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-heading")));
    EXPECT_EQ(window.text(QStringLiteral("count-heading")), QStringLiteral("SC-1001 · Warehouse"));
    EXPECT_EQ(stack->depth(), 2);

    stack->pop();
    // The test never sets the new count's id, so it is read from the server's data to find the
    // row.
    const QString row = QStringLiteral("count-row-") +
        QString::fromStdString(levels.counts[0]["id"].get<std::string>());
    ASSERT_TRUE(shownWhenLoaded(row));
    EXPECT_EQ(window.text(row + QStringLiteral("-title")), QStringLiteral("SC-1001 · Warehouse"));
    EXPECT_EQ(window.text(row + QStringLiteral("-subtitle")), l.invCounting());
    EXPECT_EQ(figure(row + QStringLiteral("-trailing")), QStringLiteral("0"));
    EXPECT_TRUE(window.enabled(QStringLiteral("count-new")));
}

TEST_F(StockCountsScreenTest, WithoutALocationNothingStarts)
{
    // The dialog still opens when there is no location to choose, but its start button is disabled
    // and cancelling is the only way on.
    catalogue.locations = Json::array();
    open(new app::StockCountsScreen(providers));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("counts-empty")));
    window.click(QStringLiteral("count-new"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("count-start")) != nullptr; }));
    EXPECT_FALSE(inDialog(QStringLiteral("count-start"))->isEnabled());
    press(QStringLiteral("count-start-cancel"));
    settle();
    EXPECT_EQ(requests("POST", QStringLiteral("stock-counts")), 0);
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(StockCountsScreenTest, ACountTheScreenCannotReadFailsItsLoad)
{
    // Each body breaks one thing: a line without a variant id, an id that is a number, an empty
    // id, a line that is bare text, items that are no list, and a count that is no object. One bad
    // line fails the whole load, so no count is shown with lines left out.
    const char* odd[] = {
        R"({"status": "counting", "items": [{"name": "No id", "expected": "1"}]})",
        R"({"status": "counting", "items": [{"variant_id": 7}]})",
        R"({"status": "counting", "items": [{"variant_id": ""}]})",
        R"({"status": "counting", "items": ["v1"]})",
        R"({"status": "counting", "items": "v1"})",
        R"("not a count")",
    };
    for (const char* count : odd) {
        SCOPED_TRACE(count);
        // The answer is put in place before the screen is opened, since opening it starts the
        // load.
        server.fault(FakeAnswer::json(200, {{"data", Json::parse(count)}}),
                     QStringLiteral("stock-counts/odd"), 1);
        open(new app::StockCountScreen(providers, "odd"));
        EXPECT_TRUE(shownWhenLoaded(QStringLiteral("manager-problem")));
    }
}

TEST_F(StockCountsScreenTest, AQuantityThatDoesNotReadFailsTheLoadAndAnUnknownStatusReadsCancelled)
{
    // The innermost braces make one line object and the pair around it makes the list, so only the
    // expected quantity "lots" is wrong here.
    server.fault(FakeAnswer::json(200,
                                  {{"data",
                                    {{"status", "counting"},
                                     {"items", {{{"variant_id", "v1"}, {"expected", "lots"}}}}}}}),
                 QStringLiteral("stock-counts/odd"), 1);
    open(new app::StockCountScreen(providers, "odd"));
    EXPECT_TRUE(shownWhenLoaded(QStringLiteral("manager-problem")));

    // This count has no items at all and still loads, unlike one whose items are of the wrong
    // kind. Its unknown status is shown as cancelled, which leaves no button to complete it.
    server.fault(FakeAnswer::json(200, {{"data", {{"number", "C-9"}, {"status", "paused"}}}}),
                 QStringLiteral("stock-counts/odd"), 1);
    open(new app::StockCountScreen(providers, "odd"));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("count-status")));
    EXPECT_EQ(window.find<app::ThemedText>(QStringLiteral("count-status"))->text(),
              l.opsStatusCancelled())
        << "a count this till cannot place takes no more steps";
    EXPECT_FALSE(window.find<QWidget>(QStringLiteral("count-complete")))
        << "only a count being counted takes quantities";
}

} // namespace
} // namespace pos::test
