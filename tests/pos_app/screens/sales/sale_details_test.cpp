// What a sale shows of itself and which actions it offers: by its void, its shift, its register
// and what came back of it.
#include "pos_app/screens/sales/sale_details.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/screens/drawn_text.h"
#include "tests/pos_app/screens/sales_fixture.h"

#include <QPushButton>

namespace pos::test {
namespace {

using core::Decimal;

// Builds sale views in memory and checks what the sale's widgets make of them: the buttons
// offered, the line subtitles, the order of name, date and time, and the reprint. line() and
// sale() make the views, while the open shift comes from the fixture through openShiftProvider,
// which actions() waits for. In line(), quantities are texts and the refund is simply half the
// total once something came back, whatever the quantity; nothing returned has to be written
// exactly "0", because the text itself is compared.
app::ReturnableLine line(std::int64_t lineNo, const char* quantity, const char* base,
                         const char* returnedBase, std::int64_t total)
{
    app::ReturnableLine made;
    made.lineNo = lineNo;
    made.name = "Line " + std::to_string(lineNo);
    made.quantity = Decimal::parse(quantity);
    made.baseQuantity = Decimal::parse(base);
    made.returnedBaseQuantity = Decimal::parse(returnedBase);
    made.lineTotal = total;
    made.refunded = returnedBase == std::string_view("0") ? 0 : total / 2;
    return made;
}

// By default the sale is not voided and belongs to the till's own shift; no shift at all is how a
// sale of another register is given. The total and the payment stay 1000 whatever the lines add up
// to.
app::StoreSaleView sale(std::vector<app::ReturnableLine> lines, bool voided = false,
                        std::optional<std::string> shiftId = std::string(till::shiftId))
{
    return app::StoreSaleView{.saleId = "s-1",
                              .number = "R1-000001",
                              .registerName = "Front",
                              .occurredAt = {},
                              .total = 1000,
                              .voided = voided,
                              .lines = std::move(lines),
                              .payments = {core::Payment{"cash", 1000}},
                              .shiftId = std::move(shiftId)};
}

class SaleDetailsTest : public SalesTest {
protected:
    // The action buttons shown for the sale, in order.
    std::vector<std::string> actions(const app::StoreSaleView& shown)
    {
        // The window is the parent, so without the delete below the buttons would live on and
        // could be found by name later in the test.
        auto* widget = new app::SaleActions(providers, shown, window.get());
        widget->show();
        // The buttons depend on the open shift, so they are read only after it has loaded.
        waitFor([&] { return !providers.read(app::openShiftProvider).isLoading(); });
        std::vector<std::string> names;
        for (auto* button : widget->findChildren<QPushButton*>()) {
            // Asks whether the button would be visible if the widget were, so a window that is
            // itself not shown does not hide them all.
            if (button->isVisibleTo(widget))
                names.push_back(button->objectName().toStdString());
        }
        delete widget;
        return names;
    }
    QStringList subtitles(const app::StoreSaleView& shown)
    {
        // Made on the stack, so it leaves the window's children when the function returns.
        app::SaleDetails details(shown, window.get());
        QStringList texts;
        for (auto* text :
             details.findChildren<app::ThemedText*>(QStringLiteral("sale-line-subtitle")))
            texts.append(text->text());
        return texts;
    }
};

// A card's and the pane's second line joins the register's name to the date and time: whatever
// the name's script and the marks it holds, the line reads name, date, time in the page's
// direction.
TEST_F(SaleDetailsTest, TheRegistersNameLeavesTheDateAndTimeInTheirPlaces)
{
    // Digits and brackets take their direction from the text around them, so at the end of a name,
    // above all an Arabic one, they could pull the date or time out of place.
    const QString names[] = {QStringLiteral("Front 2"), QStringLiteral("Back (north)"),
                             QStringLiteral("\u0627\u0644\u0635\u0646\u062f\u0648\u0642 2"),
                             // A right-to-left override and an isolate left open.
                             QStringLiteral("Back\u202e 7"), QStringLiteral("\u2067Back 7")};
    const app::DateTime when(std::chrono::milliseconds(1'773'100'000'000LL));
    for (const char* language : {"en", "ar"}) {
        useLanguage(QString::fromLatin1(language));
        const Qt::LayoutDirection direction =
            language == std::string_view("ar") ? Qt::RightToLeft : Qt::LeftToRight;
        for (const QString& name : names) {
            SCOPED_TRACE(std::string(language) + " " + name.toStdString());
            const QString line = app::saleSubtitleText(l(), name.toStdString(), when);
            // These are positions in the stored text, not on the screen. The check below also
            // fails when the date or time is missing, as indexOf then gives -1.
            const qsizetype date = line.indexOf(app::saleDateText(l(), when));
            const qsizetype time = line.indexOf(app::saleTimeText(l(), when));
            ASSERT_TRUE(date > 0 && time > date) << line.toStdString();
            // Read in the page's direction: the date, then the time.
            const qreal dateAt = leftOf(line, date, direction);
            const qreal timeAt = leftOf(line, time, direction);
            // In a right-to-left page what is read first stands further right, so the date needs
            // the greater x.
            if (direction == Qt::LeftToRight)
                EXPECT_LT(dateAt, timeAt);
            else
                EXPECT_GT(dateAt, timeAt);
        }
    }
}

TEST_F(SaleDetailsTest, ActionsFollowTheSaleAndTheShift)
{
    const app::ReturnableLine fresh = line(1, "2", "2", "0", 1000);
    // Voiding needs a sale that is not voided, belongs to the open shift and has nothing returned.
    // Returning needs only a sale not voided with something left on a line: in the partly returned
    // case one line is untouched and the other has 1 of 2 left. Printing is offered in each case.
    const struct {
        const char* name;
        app::StoreSaleView shown;
        std::vector<std::string> offered;
    } cases[] = {
        {"voided", sale({fresh}, true), {"sale-print"}},
        {"this till's open shift", sale({fresh}), {"sale-void", "sale-return", "sale-print"}},
        {"an earlier shift", sale({fresh}, false, "s-earlier"), {"sale-return", "sale-print"}},
        {"another register", sale({fresh}, false, std::nullopt), {"sale-return", "sale-print"}},
        {"partly returned",
         sale({fresh, line(2, "2", "2", "1", 600)}),
         {"sale-return", "sale-print"}},
        {"fully returned", sale({line(1, "2", "2", "2", 1000)}), {"sale-print"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(actions(c.shown), c.offered);
    }
    // Once the shift is closed, its sales can no longer be voided.
    exec("UPDATE shifts SET closed_at = 1");
    // Data without a value means the shift was read and none is open; without the hasData() check,
    // one still loading could be taken for that.
    EXPECT_TRUE(waitFor([this] {
        const auto& shift = providers.read(app::openShiftProvider);
        return shift.hasData() && !shift.value();
    }));
    // The same view offered voiding above, so only the closed shift can have taken it away.
    EXPECT_EQ(actions(sale({fresh})), (std::vector<std::string>{"sale-return", "sale-print"}));
}

TEST_F(SaleDetailsTest, LinesShowWhatCameBackAndTheirBatch)
{
    // One pack holds 10 base units and 4 came back, so the subtitle counts in packs: 1 * 4 / 10 =
    // 0.4 returned.
    app::ReturnableLine pack = line(1, "1", "10", "4", 1000);
    app::ReturnableLine batch = line(2, "3", "3", "3", 900);
    batch.lot = core::LineLot{"lot-a", "A-17", "2026-09-01"};
    // A batch the till no longer lists comes without number and expiry.
    app::ReturnableLine unlisted = line(3, "1", "1", "0", 300);
    unlisted.lot = core::LineLot{"lot-gone", "", ""};
    // The batch number and the expiry are each wrapped in direction isolates, U+2066 to U+2069,
    // which keep them in order in a right-to-left line. The third line had no returns, so its
    // quantity stands alone above the batch text.
    EXPECT_EQ(subtitles(sale({pack, batch, unlisted})),
              (QStringList{QStringLiteral("1 · 0.4 returned"),
                           QStringLiteral("3 · 3 returned\nBatch \u2066A-17\u2069 · expires "
                                          "\u20662026-09-01\u2069"),
                           QStringLiteral("1\n") + l().rvBatchUnavailable()}));
}

TEST_F(SaleDetailsTest, PrintAsksForAReprint)
{
    auto* widget =
        new app::SaleActions(providers, sale({line(1, "1", "1", "0", 100)}), window.get());
    widget->show();
    press(QStringLiteral("sale-print"));
    // Printing may finish after the press returns, so the first print is awaited before the
    // receipts are read.
    ASSERT_TRUE(waitFor([this] { return !recorder->prints.empty(); }));
    const auto receipts = recorder->saleReceipts();
    // Stops the test here unless there is exactly one receipt, as the lines below index into the
    // list.
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_EQ(receipts[0].id, "s-1");
    EXPECT_TRUE(receipts[0].reprint);
}

} // namespace
} // namespace pos::test
