// The sales history: finding a sale, the newest hundred, the filters and their summary, the pane
// or the dialog, the keys of the table, and a pane that follows a void made in it.
#include "pos_app/screens/sales/sale_view.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/screens/sales_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace pos::test {
namespace {

class SalesScreenTest : public SalesTest {
protected:
    QString summary() { return find<app::ThemedText>(QStringLiteral("sales-summary"))->text(); }
    void chooseStatus(const char* status)
    {
        press(QStringLiteral("sale-status-") + QLatin1String(status));
    }
    // Waits until the rows shown are `ids`, top to bottom.
    bool showsRows(const std::vector<std::string>& ids)
    {
        return waitFor([&] { return shownIds() == ids; });
    }
    bool showsNoSales()
    {
        return waitFor([this] {
            auto* empty = findOrNull<app::ThemedText>(QStringLiteral("sales-empty"));
            return empty && empty->text() == l().noSales();
        });
    }
    // Whether the row of that sale is in the list's sight and shows the sale's number.
    bool showsInSight(const std::string& id, const std::string& number)
    {
        QWidget* shown = row(id);
        if (!shown)
            return false;
        QWidget* viewport = shown->parentWidget()->parentWidget();
        if (!QRect(shown->mapTo(viewport, QPoint()), shown->size()).intersects(viewport->rect()))
            return false;
        const auto texts = shown->findChildren<app::ThemedText*>();
        return std::ranges::any_of(texts, [&](const app::ThemedText* text) {
            return text->text() == QString::fromStdString(number);
        });
    }
    void key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             bool repeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QApplication::sendEvent(target, &press);
        QCoreApplication::processEvents();
    }
};

TEST_F(SalesScreenTest, FindsBySpacedLowerCaseNumberPart)
{
    storeOtherSales(Json::array({otherSale("s-123", "R-000123", "2026-03-09T10:00:00Z", 700),
                                 otherSale("s-9", "X-9", "2026-03-09T11:00:00Z", 300)}));
    showScreen();
    ASSERT_TRUE(showsRows({"s-9", "s-123"}));
    typeInto(QStringLiteral("sales-search"), QStringLiteral(" r-0001 "));
    EXPECT_TRUE(showsRows({"s-123"}));

    // Rows are refilled as the list changes: whichever row lists a sale now, a tap opens that
    // sale and only its row is marked.
    typeInto(QStringLiteral("sales-search"), QString());
    ASSERT_TRUE(showsRows({"s-9", "s-123"}));
    press(QStringLiteral("sale-s-123"));
    EXPECT_EQ(screen->selectedId(), std::optional<std::string>("s-123"));
    EXPECT_TRUE(row("s-123")->property("selected").toBool());
    EXPECT_FALSE(row("s-9")->property("selected").toBool());
}

// Coming to the history, a cashier types the number at once, whichever way the width lays the
// search and the filters out.
TEST_F(SalesScreenTest, TheSearchHasTheKeysWhenTheHistoryOpens)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QCoreApplication::processEvents();
    for (const int width : {1280, 600}) {
        SCOPED_TRACE(width);
        delete screen;
        showScreen(width);
        // The window's focus, which its keys reach whenever it is the active one.
        ASSERT_NE(window->focusWidget(), nullptr);
        EXPECT_EQ(window->focusWidget()->objectName(), QStringLiteral("sales-search"));
    }
}

TEST_F(SalesScreenTest, OnlyTheNewestHundredAreListedAndFiltered)
{
    Json sales = Json::array();
    for (int i = 1; i <= 101; ++i) {
        // The oldest and the newest are voided; only the newest is among the hundred.
        const QString at = QStringLiteral("2026-03-0%1T%2:00:00Z")
                               .arg(1 + i / 24)
                               .arg(i % 24, 2, 10, QLatin1Char('0'));
        const std::string id = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
        sales.push_back(otherSale("s-" + id, "N-" + id, at.toStdString(), 100, i == 1 || i == 101));
    }
    storeOtherSales(sales);
    showScreen();
    ASSERT_TRUE(waitFor([this] { return shownIds().size() == 100; }));
    EXPECT_EQ(row("s-001"), nullptr);
    chooseStatus("voided");
    EXPECT_TRUE(showsRows({"s-101"}));
}

TEST_F(SalesScreenTest, StatusFiltersAndTheirSummary)
{
    const std::string local = sell({soapLine("2")}, 500);
    showScreen();
    ASSERT_TRUE(showsRows({local}));
    chooseStatus("voided");
    EXPECT_TRUE(showsNoSales());
    chooseStatus("all");

    storeOtherSales(Json::array({otherSale("s-kept", "B-1", "2026-03-09T10:00:00Z", 2400),
                                 otherSale("s-void", "B-2", "2026-03-09T09:00:00Z", 300, true)}));
    ASSERT_TRUE(showsRows({local, "s-kept", "s-void"}));
    EXPECT_EQ(summary(),
              QStringLiteral("3 sales · \u2066"
                             "29.00\u2069 · 1 voided"));
    const struct {
        const char* status;
        std::vector<std::string> rows;
        QString summary;
    } cases[] = {
        {"completed",
         {local, "s-kept"},
         QStringLiteral("2 sales · \u2066"
                        "29.00\u2069")},
        {"voided",
         {"s-void"},
         QStringLiteral("1 sale · \u2066"
                        "0.00\u2069 · 1 voided")},
        {"all",
         {local, "s-kept", "s-void"},
         QStringLiteral("3 sales · \u2066"
                        "29.00\u2069 · 1 voided")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        chooseStatus(c.status);
        EXPECT_TRUE(showsRows(c.rows));
        EXPECT_EQ(summary(), c.summary);
    }
}

TEST_F(SalesScreenTest, RegisterChoiceOnlyWithTwoRegistersAndResetWhenOneGoes)
{
    const std::string local = sell({soapLine("1")}, 250);
    showScreen();
    ASSERT_TRUE(showsRows({local}));
    EXPECT_EQ(findOrNull(QStringLiteral("sales-register")), nullptr);

    storeOtherSales(Json::array({otherSale("s-back", "B-1", "2026-03-09T10:00:00Z", 2400)}));
    ASSERT_TRUE(showsRows({local, "s-back"}));
    auto* registers = find<QComboBox>(QStringLiteral("sales-register"));
    ASSERT_NE(registers, nullptr);
    ASSERT_EQ(registers->count(), 3);
    EXPECT_EQ(registers->itemText(0), l().allRegisters());
    const int back = registers->findText(QStringLiteral("Back"));
    ASSERT_GT(back, 0);
    registers->setCurrentIndex(back);
    emit registers->activated(back);
    EXPECT_TRUE(showsRows({"s-back"}));

    // The other register's sales leave the list: its filter goes with its choice.
    storeOtherSales(Json::array());
    EXPECT_TRUE(showsRows({local}));
    EXPECT_EQ(findOrNull(QStringLiteral("sales-register")), nullptr);

    // Shown again, it lists the registers listed now, not those it showed before it hid.
    storeOtherSales(
        Json::array({otherSale("s-side", "S-1", "2026-03-09T11:00:00Z", 300, false, "Side")}));
    ASSERT_TRUE(showsRows({local, "s-side"}));
    registers = find<QComboBox>(QStringLiteral("sales-register"));
    ASSERT_NE(registers, nullptr);
    EXPECT_EQ(registers->count(), 3);
    EXPECT_EQ(registers->findText(QStringLiteral("Back")), -1);
    EXPECT_GT(registers->findText(QStringLiteral("Side")), 0);
    EXPECT_EQ(registers->currentIndex(), 0);
}

TEST_F(SalesScreenTest, PaneWhenWideDialogOtherwiseAndNoSelectedCardOnAPhone)
{
    const std::string local = sell({soapLine("2")}, 500);
    showScreen(1024);
    ASSERT_TRUE(waitFor([&] { return row(local); }));
    EXPECT_NE(findOrNull(QStringLiteral("choose-sale")), nullptr);
    press(QStringLiteral("sale-") + QString::fromStdString(local));
    EXPECT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("sale-pane")); }));
    EXPECT_EQ(topDialog(), nullptr);
    EXPECT_TRUE(row(local)->property("selected").toBool());

    // A phone's width: the table's columns do not hold the window wide (only the pane does,
    // until it goes).
    window->resize(400, 700);
    EXPECT_LT(screen->width(), 600);
    ASSERT_TRUE(waitFor([&] { return row(local) && !findOrNull(QStringLiteral("sale-pane")); }));
    press(QStringLiteral("sale-") + QString::fromStdString(local));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("sale-details")); }));
    EXPECT_NE(qobject_cast<app::SaleDialog*>(topDialog()), nullptr);
    EXPECT_FALSE(row(local)->property("selected").toBool());
    press(QStringLiteral("sale-back"));
    EXPECT_TRUE(waitFor([this] { return !topDialog(); }));
}

// Beside the pane the table fits the list at every width it is shown at: no row is wider than
// the list, the total shows whole, and each header cell stands over its column.
TEST_F(SalesScreenTest, TheTablesColumnsFitTheListAndStayInStepWithTheHeader)
{
    storeOtherSales(Json::array({otherSale("s-1", "R-000123", "2026-03-09T10:00:00Z", 1234567800,
                                           false, "Back counter by the pharmacy door"),
                                 otherSale("s-2", "X-9", "2026-03-09T11:00:00Z", 300, true)}));
    // 1280 less the expanded sidebar, and the narrowest screen that shows the pane.
    for (int width : {1280 - 264, app::SalesScreen::wideFrom}) {
        SCOPED_TRACE(width);
        delete screen;
        showScreen(width);
        ASSERT_TRUE(showsRows({"s-2", "s-1"}));
        QWidget* line = row("s-1");
        auto* table = find(QStringLiteral("sales-table"));
        QWidget* header = table->layout()->itemAt(0)->widget();
        const QRect list(line->parentWidget()->mapToGlobal(QPoint(0, 0)),
                         line->parentWidget()->parentWidget()->size()); // the viewport
        EXPECT_LE(line->width(), list.width());
        QCoreApplication::processEvents(); // the header's cells take their widths laid out
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(c);
            QWidget* cell = line->layout()->itemAt(c)->widget();
            QWidget* title = header->layout()->itemAt(c)->widget();
            ASSERT_TRUE(cell && title);
            SCOPED_TRACE(QStringLiteral("cell %1 title %2")
                             .arg(cell->width())
                             .arg(title->width())
                             .toStdString());
            const int right = cell->mapToGlobal(QPoint(cell->width(), 0)).x();
            EXPECT_LE(right, list.right() + 1);
            EXPECT_EQ(cell->mapToGlobal(QPoint(0, 0)).x(), title->mapToGlobal(QPoint(0, 0)).x());
        }
        const auto* total = static_cast<app::ThemedText*>(line->layout()->itemAt(4)->widget());
        EXPECT_TRUE(total->showsWholeText()) << total->text().toStdString();
    }
}

// The list fills only the rows in sight as it changes: a row that comes into sight later, scrolled
// to or stepped to with the arrows, shows the sale it lists and not the one it showed before.
TEST_F(SalesScreenTest, ARowThatComesIntoSightShowsItsSale)
{
    Json sales = Json::array();
    for (int i = 1; i <= 100; ++i) {
        const std::string id = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
        const std::string at = QStringLiteral("2026-03-0%1T%2:00:00Z")
                                   .arg(1 + i / 24)
                                   .arg(i % 24, 2, 10, QLatin1Char('0'))
                                   .toStdString();
        sales.push_back(otherSale("s-" + id, (i % 2 ? "A-" : "B-") + id, at, 100 * i));
    }
    storeOtherSales(sales);
    const struct {
        const char* language;
        int width;
    } cases[] = {{"en", 1280}, {"ar", 1280}, {"en", 700}, {"ar", 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.width));
        useLanguage(QString::fromLatin1(c.language));
        delete screen;
        showScreen(c.width);
        ASSERT_TRUE(waitFor([this] { return shownIds().size() == 100; }));
        // Half the sales, each now on another row than before; the oldest is on the 50th.
        typeInto(QStringLiteral("sales-search"), QStringLiteral("b-"));
        ASSERT_TRUE(waitFor([this] { return shownIds().size() == 50; }));
        EXPECT_TRUE(showsInSight("s-100", "B-100"));
        EXPECT_FALSE(showsInSight("s-002", "B-002"));
        if (c.width >= app::SalesScreen::wideFrom) {
            // Arrow up without a selection takes the last sale and keeps it in view.
            auto* table = find(QStringLiteral("sales-table"));
            table->setFocus();
            key(table, Qt::Key_Up);
            ASSERT_EQ(screen->selectedId(), "s-002");
        } else {
            auto* bar = find<QScrollArea>(QStringLiteral("sales-cards"))->verticalScrollBar();
            ASSERT_TRUE(waitFor([bar] { return bar->maximum() > 0; }));
            bar->setValue(bar->maximum());
        }
        EXPECT_TRUE(waitFor([this] { return showsInSight("s-002", "B-002"); }));
        EXPECT_TRUE(waitFor([this] { return showsInSight("s-004", "B-004"); }));
        EXPECT_FALSE(showsInSight("s-100", "B-100"));
    }
}

// A keystroke refills the rows in place: a row keeps the height of its cells, and the texts that
// rows show alike, or that another row showed before the keystroke, are laid out once for the
// whole list. After other searches, each in turn, the table must paint exactly as one made for
// the last search, in either direction.
TEST_F(SalesScreenTest, ATableRefilledByKeystrokesPaintsAsOneMadeForItsLastSearch)
{
    struct Sale {
        std::string id, number;
    };
    std::vector<Sale> made;
    Json sales = Json::array();
    for (int i = 1; i <= 12; ++i) {
        const Sale sale{QStringLiteral("s-%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
                        (i % 2 ? "A-" : "B-") +
                            QStringLiteral("%1").arg(i * 7, 4, 10, QLatin1Char('0')).toStdString()};
        const std::string at = QStringLiteral("2026-03-%1T%2:%3:00Z")
                                   .arg(9 + i / 7, 2, 10, QLatin1Char('0'))
                                   .arg(8 + i, 2, 10, QLatin1Char('0'))
                                   .arg(i * 4, 2, 10, QLatin1Char('0'))
                                   .toStdString();
        sales.push_back(otherSale(sale.id, sale.number, at, 125 * i * i, i % 5 == 0,
                                  i % 3 ? "Front" : "Back counter by the pharmacy door"));
        made.push_back(sale);
    }
    storeOtherSales(sales);
    // Newest first, as the list shows them.
    const auto listing = [&made](const std::string& part) {
        std::vector<std::string> ids;
        for (auto sale = made.rbegin(); sale != made.rend(); ++sale)
            if (QString::fromStdString(sale->number)
                    .contains(QString::fromStdString(part), Qt::CaseInsensitive))
                ids.push_back(sale->id);
        return ids;
    };
    const auto search = [&](const std::string& part) {
        typeInto(QStringLiteral("sales-search"), QString::fromStdString(part));
        return showsRows(listing(part));
    };
    // The table as painted once its window has laid the pane and the columns out.
    const auto table = [this] {
        for (int turn = 0; turn < 6; ++turn)
            QCoreApplication::processEvents();
        return find(QStringLiteral("sales-table"))->grab().toImage();
    };
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        useLanguage(QString::fromLatin1(language));
        delete screen;
        showScreen(1280);
        for (const std::string part : {"a-", "", "b-00", "4", "1"})
            ASSERT_TRUE(search(part)) << part;
        const QImage refilled = table();
        delete screen;
        showScreen(1280);
        ASSERT_TRUE(search("1"));
        const QImage fresh = table();
        EXPECT_TRUE(refilled == fresh);
    }
}

TEST_F(SalesScreenTest, KeysOfTheSearchAndTheTable)
{
    storeOtherSales(Json::array({otherSale("s-1", "B-1", "2026-03-09T08:00:00Z", 100),
                                 otherSale("s-2", "B-2", "2026-03-09T09:00:00Z", 100),
                                 otherSale("s-3", "B-3", "2026-03-09T10:00:00Z", 100)}));
    showScreen();
    ASSERT_TRUE(showsRows({"s-3", "s-2", "s-1"}));
    // Keys reach shortcuts and focus moves only in the active window.
    window->activateWindow();
    ASSERT_TRUE(waitFor([this] { return window->isActiveWindow(); }));
    auto* table = find(QStringLiteral("sales-table"));
    auto* search = find<QLineEdit>(QStringLiteral("sales-search"));

    // Arrow up without a selection takes the last; arrow down, repeated, stops at the last.
    table->setFocus();
    key(table, Qt::Key_Up);
    EXPECT_EQ(screen->selectedId(), "s-1");
    key(table, Qt::Key_Down, Qt::NoModifier, true);
    EXPECT_EQ(screen->selectedId(), "s-1");
    key(table, Qt::Key_Up, Qt::NoModifier, true);
    EXPECT_EQ(screen->selectedId(), "s-2");

    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return search->hasFocus(); }));

    typeInto(QStringLiteral("sales-search"), QStringLiteral("nothing"));
    ASSERT_TRUE(showsNoSales());
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(screen->selectedId(), "s-2");
    EXPECT_TRUE(search->hasFocus());

    typeInto(QStringLiteral("sales-search"), QStringLiteral("b-"));
    ASSERT_TRUE(showsRows({"s-3", "s-2", "s-1"}));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(screen->selectedId(), "s-3");
    EXPECT_TRUE(waitFor([&] { return table->hasFocus(); }));
    key(table, Qt::Key_Down);
    EXPECT_EQ(screen->selectedId(), "s-2");
    EXPECT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("sale-pane")); }));
}

TEST_F(SalesScreenTest, PaneFollowsAVoidMadeInIt)
{
    signIn(till::managerId);
    const std::string local = sell({soapLine("2")}, 500);
    showScreen();
    ASSERT_TRUE(waitFor([&] { return row(local); }));
    press(QStringLiteral("sale-") + QString::fromStdString(local));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("sale-void")); }));
    press(QStringLiteral("sale-void"));
    typeInto(QStringLiteral("void-reason"), QStringLiteral("Wrong item"));
    press(QStringLiteral("void-confirm"));
    EXPECT_TRUE(waitFor([this] {
        return findOrNull(QStringLiteral("sale-voided")) &&
            !findOrNull(QStringLiteral("sale-void")) &&
            !findOrNull(QStringLiteral("sale-return")) && findOrNull(QStringLiteral("sale-print"));
    }));
    EXPECT_EQ(topDialog(), nullptr);
    EXPECT_TRUE(summary().endsWith(QStringLiteral("1 voided")));
}

} // namespace
} // namespace pos::test
