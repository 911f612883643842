// The back-office lists: the row list with its sections, figures, muted and tappable rows and
// their buttons, and the paging footer and note.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_icon.h"
#include "tests/pos_app/screens/screen_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

namespace pos::test {
namespace {

class RowListTest : public ::testing::Test {
protected:
    app::RowList* show()
    {
        list = window.hold(new app::RowList(QStringLiteral("stock")));
        return list;
    }
    app::ThemedText* text(const QString& name) const
    {
        return list->findChild<app::ThemedText*>(name);
    }
    QAbstractButton* button(const QString& name) const
    {
        return list->findChild<QAbstractButton*>(name);
    }
    QColor color(const QString& name) const { return text(name)->textColor(); }
    QColor role(std::uint32_t app::ColorScheme::*role) const
    {
        return app::themeOf(list).color(role);
    }

    EnglishLocale locale;
    ScreenWindow window;
    app::RowList* list = nullptr;
    QStringList taps;
};

TEST_F(RowListTest, RowsShowTheirFactsFiguresAndWaysToAct)
{
    show();
    list->setRows(
        {
            {.key = QStringLiteral("row-a"),
             .title = QStringLiteral("Paracetamol 500 mg"),
             .subtitle = {QStringLiteral("Main street"), QString(), QStringLiteral("PAR-500")},
             .trailing = QStringLiteral("-2.5"),
             .onTap = [this] { taps << QStringLiteral("a"); },
             .actions = {{QStringLiteral("row-a-remove"),
                          {},
                          QStringLiteral("Remove"),
                          [this] { taps << QStringLiteral("remove a"); }}}},
            {.key = QStringLiteral("row-b"),
             .title = QStringLiteral("Bandage"),
             .trailing = QStringLiteral("12"),
             .disabled = true},
        },
        QStringLiteral("No stock."));

    EXPECT_EQ(text(QStringLiteral("row-a-title"))->text(), QStringLiteral("Paracetamol 500 mg"));
    EXPECT_EQ(text(QStringLiteral("row-a-subtitle"))->text(),
              app::nameIsolated(QStringLiteral("Main street")) + QStringLiteral(" · ") +
                  app::nameIsolated(QStringLiteral("PAR-500")))
        << "each fact reads in its own direction, the facts in the page's order";
    EXPECT_EQ(text(QStringLiteral("row-b-subtitle")), nullptr);
    EXPECT_EQ(text(QStringLiteral("row-a-trailing"))->text(),
              QChar(0x2066) + QStringLiteral("-2.5") + QChar(0x2069));
    EXPECT_EQ(color(QStringLiteral("row-a-trailing")), role(&app::ColorScheme::error));
    EXPECT_NE(color(QStringLiteral("row-b-trailing")), role(&app::ColorScheme::error));
    EXPECT_NE(color(QStringLiteral("row-b-title")), color(QStringLiteral("row-a-title")))
        << "muted";

    // Only a row that opens something has a chevron; its button acts alone.
    EXPECT_EQ(button(QStringLiteral("row-a"))->findChildren<app::DirectionalChevron*>().size(), 1);
    EXPECT_TRUE(
        button(QStringLiteral("row-b"))->findChildren<app::DirectionalChevron*>().isEmpty());
    auto* remove = button(QStringLiteral("row-a-remove"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Remove"));
    QTest::mouseClick(remove, Qt::LeftButton);
    QTest::mouseClick(button(QStringLiteral("row-a")), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(button(QStringLiteral("row-b")), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(taps, (QStringList{QStringLiteral("remove a"), QStringLiteral("a")}));

    list->setRows({}, QStringLiteral("No stock."));
    EXPECT_EQ(button(QStringLiteral("row-a")), nullptr);
    EXPECT_EQ(text(QStringLiteral("stock-empty"))->text(), QStringLiteral("No stock."));
}

TEST_F(RowListTest, SectionsWithRowsHaveAHeaderAndTheirCount)
{
    show();
    const auto row = [](const char* key) {
        return app::RowEntry{.key = QString::fromLatin1(key), .title = QString::fromLatin1(key)};
    };
    list->setSections({{QStringLiteral("assets"), QStringLiteral("Assets"), {row("a1"), row("a2")}},
                       {QStringLiteral("equity"), QStringLiteral("Equity"), {}},
                       {QStringLiteral("income"), QStringLiteral("Income"), {row("i1")}}},
                      QStringLiteral("No accounts."));
    QCoreApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("assets-count"))->text(), QStringLiteral("2"));
    EXPECT_EQ(text(QStringLiteral("income-count"))->text(), QStringLiteral("1"));
    EXPECT_EQ(list->findChild<QWidget*>(QStringLiteral("equity-header")), nullptr);
    EXPECT_EQ(text(QStringLiteral("stock-empty")), nullptr);
    // In order: the assets' header, their rows, then the income's.
    const auto* assets = list->findChild<QWidget*>(QStringLiteral("assets-header"));
    const auto* income = list->findChild<QWidget*>(QStringLiteral("income-header"));
    EXPECT_LT(assets->y(), button(QStringLiteral("a2"))->y());
    EXPECT_LT(button(QStringLiteral("a2"))->y(), income->y());

    list->setSections({{QStringLiteral("equity"), QStringLiteral("Equity"), {}}},
                      QStringLiteral("No accounts."));
    EXPECT_EQ(text(QStringLiteral("stock-empty"))->text(), QStringLiteral("No accounts."));
}

// The rows, their texts and icons are drawn by the theme alone: a list of thousands spends no
// style sheet polish on them, in its first slice or a later one, and they show the colours the
// sheet gives the texts beside them. Their buttons are styled as everywhere.
TEST_F(RowListTest, RowsAndTheirTextsAreLeftOutOfTheStyleSheetAndTheirButtonsNot)
{
    show();
    std::vector<app::RowEntry> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back(
            {.key = QStringLiteral("r%1").arg(i),
             .title = QStringLiteral("Row %1").arg(i),
             .subtitle = {QStringLiteral("SKU-%1").arg(i)},
             .trailing = QStringLiteral("4.50"),
             .onTap = [] {},
             .actions = {
                 {QStringLiteral("r%1-remove").arg(i), {}, QStringLiteral("Remove"), [] {}}}});
    list->setRows(rows, QString());
    while (list->filling())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto* beside =
        window.hold(new app::ThemedText(QStringLiteral("Beside"), app::TextRole::bodyLarge));
    for (const char* key : {"r0", "r49"}) {
        SCOPED_TRACE(key);
        auto* row = button(QString::fromLatin1(key));
        ASSERT_TRUE(row && row->isVisibleTo(&window.window()));
        std::vector<QWidget*> drawn{row, row->findChild<app::DirectionalChevron*>()};
        for (app::ThemedText* part : row->findChildren<app::ThemedText*>())
            drawn.push_back(part);
        ASSERT_EQ(drawn.size(), 5u);
        for (QWidget* part : drawn) {
            SCOPED_TRACE(part->objectName().toStdString());
            ASSERT_TRUE(part);
            EXPECT_TRUE(part->testAttribute(Qt::WA_WState_Polished));
            EXPECT_FALSE(part->testAttribute(Qt::WA_StyleSheet));
        }
        EXPECT_TRUE(button(QString::fromLatin1(key) + QStringLiteral("-remove"))
                        ->testAttribute(Qt::WA_StyleSheet));
        EXPECT_EQ(color(QString::fromLatin1(key) + QStringLiteral("-title")), beside->textColor());
        EXPECT_EQ(color(QString::fromLatin1(key) + QStringLiteral("-trailing")),
                  beside->textColor());
        EXPECT_EQ(color(QString::fromLatin1(key) + QStringLiteral("-subtitle")),
                  role(&app::ColorScheme::onSurfaceVariant));
    }
    EXPECT_TRUE(beside->testAttribute(Qt::WA_StyleSheet));
}

// A list that makes all its rows costs the same for each slice of rows, however many came before:
// its first slice is made at once and the rest at later turns of the event loop; each row is laid
// out a bounded number of times and the rows painted are those in sight, not every row for every
// slice added.
TEST_F(RowListTest, AListIsMadeInSlicesWithLayoutWorkInProportionToItsRows)
{
    struct Counted : QObject {
        int layoutEvents = 0; // resizes, moves and layout requests of the rows and their parts
        int rowPaints = 0;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            const QString name = object->objectName();
            const bool ofRow = name.startsWith(u'r') || name.isEmpty();
            const QEvent::Type type = event->type();
            if (ofRow &&
                (type == QEvent::Resize || type == QEvent::Move || type == QEvent::LayoutRequest))
                ++layoutEvents;
            if (type == QEvent::Paint && qobject_cast<QAbstractButton*>(object))
                ++rowPaints;
            return false;
        }
    };
    std::map<int, Counted> counted;
    // Each a slice longer than the one before; all make every row, the longest is as long as such
    // a list gets.
    constexpr int slice = static_cast<int>(app::SlicedColumn::sliceSize);
    constexpr int most = static_cast<int>(app::SlicedColumn::madeInSightAbove);
    constexpr int counts[] = {most - 2 * slice, most - slice, most};
    // The first list shown pays for what is made once for all: it is counted again after it.
    for (const int count : {counts[0], counts[0], counts[1], counts[2]}) {
        counted.erase(count);
        SCOPED_TRACE(count);
        list = new app::RowList(QStringLiteral("stock"));
        QWidget* body = window.hold(app::scrolledBody(list, app::unpadded()));
        std::vector<app::RowEntry> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({.key = QStringLiteral("r%1").arg(i),
                            .title = QStringLiteral("Row %1").arg(i),
                            .subtitle = {QStringLiteral("SKU-%1").arg(i)},
                            .trailing = QStringLiteral("4.50"),
                            .onTap = [] {}});
        qApp->installEventFilter(&counted[count]);
        list->setRows(rows, QString());
        EXPECT_EQ(list->items().size(), app::SlicedColumn::sliceSize) << "the first slice";
        EXPECT_TRUE(button(QStringLiteral("r0"))->isVisible()) << "shown at once";
        EXPECT_TRUE(list->filling());
        while (list->filling())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&counted[count]);
        ASSERT_EQ(list->items().size(), std::size_t(count));
        EXPECT_EQ(list->items().back()->objectName(), QStringLiteral("r%1").arg(count - 1));
        EXPECT_GT(button(QStringLiteral("r%1").arg(count - 1))->y(), 0) << "laid out";
        delete body;
    }
    // The last slice added costs at most a tenth more than the one before it.
    const int before = counted[counts[1]].layoutEvents - counted[counts[0]].layoutEvents;
    const int last = counted[counts[2]].layoutEvents - counted[counts[1]].layoutEvents;
    EXPECT_LE(10 * last, 11 * before);
    EXPECT_LE(10 * counts[0] * counted[most].rowPaints, 11 * most * counted[counts[0]].rowPaints)
        << "rows out of sight are not painted";
}

// A list filled again keeps the rows it showed made at once, so its height and scroll place
// hold while the rest follows; a refill meanwhile drops what the older one had still to make.
TEST_F(RowListTest, AListFilledAgainMakesTheRowsItShowedAtOnceAndDropsAnOlderFill)
{
    list = new app::RowList(QStringLiteral("stock"));
    window.hold(app::scrolledBody(list, app::unpadded()));
    const auto rowsNamed = [](const QString& prefix, int count) {
        std::vector<app::RowEntry> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({.key = prefix + QString::number(i), .title = QStringLiteral("Row")});
        return rows;
    };
    list->setRows(rowsNamed(QStringLiteral("a"), 190), QString());
    list->setRows(rowsNamed(QStringLiteral("b"), 120), QString());
    while (list->filling())
        QCoreApplication::processEvents();
    ASSERT_EQ(list->items().size(), 120u) << "nothing of the older fill";
    EXPECT_EQ(list->items().back()->objectName(), QStringLiteral("b119"));
    list->setRows(rowsNamed(QStringLiteral("c"), 200), QString());
    EXPECT_EQ(list->items().size(), 120u) << "as many as it showed";
    list->setRows({}, QStringLiteral("None."));
    EXPECT_TRUE(list->items().empty());
    EXPECT_FALSE(list->filling());
    EXPECT_EQ(text(QStringLiteral("stock-empty"))->text(), QStringLiteral("None."));
}

// A list of `count` rows "r<i>" that open; those from `tallFrom` on carry a line of facts under
// their title, so they stand higher than the first ones.
std::vector<app::RowEntry> tappableRows(int count, int tallFrom = 0)
{
    std::vector<app::RowEntry> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({.key = QStringLiteral("r%1").arg(i),
                        .title = QStringLiteral("Row %1").arg(i),
                        .onTap = [] {}});
        if (i >= tallFrom)
            rows.back().subtitle = {QStringLiteral("SKU-%1").arg(i)};
    }
    return rows;
}

// The made row at the top edge of the scroll area's view, and where it stands in the view.
std::pair<QWidget*, int> rowAtTop(const app::RowList& list, const QScrollArea& scroll)
{
    for (QWidget* row : list.items()) {
        const int top = row->mapTo(scroll.viewport(), QPoint()).y();
        if (top + row->height() > 0)
            return {row, top};
    }
    return {nullptr, 0};
}

// A list longer than any a screen would make whole makes the rows in sight and a screen about
// them: its height is its rows' from the start, a scroll to its end makes and shows the last row,
// and Tab and Backtab step from a made row to the next one, made as focus comes near.
TEST_F(RowListTest, ALongListMakesTheRowsInSightAndReachesEveryOneByScrollOrKey)
{
    ScreenWindow tall({800, 720});
    list = new app::RowList(QStringLiteral("stock"));
    auto* scroll = qobject_cast<QScrollArea*>(tall.hold(app::scrolledBody(list, app::unpadded())));
    ASSERT_TRUE(scroll);
    list->setRows(tappableRows(10'000), QString());
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(list->filling()) << "nothing is made out of sight meanwhile";
    const std::size_t madeAtFirst = list->items().size();
    EXPECT_LE(madeAtFirst, 3 * app::SlicedColumn::sliceSize);
    const int rowHeight = button(QStringLiteral("r0"))->height();
    ASSERT_GT(rowHeight, 0);
    EXPECT_GE(list->height(), 10'000 * rowHeight) << "the whole list's height up front";

    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    QAbstractButton* last = button(QStringLiteral("r9999"));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->isVisible());
    const QRect inViewport(last->mapTo(scroll->viewport(), QPoint()), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inViewport)) << "in sight at the end";
    EXPECT_LE(list->items().size(), madeAtFirst + 3 * app::SlicedColumn::sliceSize);
    EXPECT_FALSE(button(QStringLiteral("r5000"))) << "the middle is not made";

    // From the end of the rows made at first, and from the start of the last slice.
    const int firstSliceEnd = static_cast<int>(madeAtFirst) - 1;
    const int lastSliceStart = 10'000 - static_cast<int>(app::SlicedColumn::sliceSize);
    const struct {
        int from;
        Qt::Key key;
        int to;
    } steps[] = {{firstSliceEnd, Qt::Key_Tab, firstSliceEnd + 1},
                 {firstSliceEnd + 1, Qt::Key_Backtab, firstSliceEnd},
                 {lastSliceStart, Qt::Key_Backtab, lastSliceStart - 1},
                 {lastSliceStart - 1, Qt::Key_Tab, lastSliceStart}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from);
        QAbstractButton* from = button(QStringLiteral("r%1").arg(step.from));
        ASSERT_TRUE(from);
        from->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(from, step.key);
        QCoreApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("r%1").arg(step.to));
    }
}

// Rows made above the view after a jump stand higher than the first slice, whose rows the
// estimate of those not yet made is taken from: as the view is scrolled up, the row at its top
// moves by the scroll alone, not by what the rows made above it were off; at the end the last row
// stays at the view's end. Each is so as the scroll returns, before any paint.
TEST_F(RowListTest, ALongListKeepsWhatIsInSightInPlaceAsTheRowsAboveItAreMade)
{
    ScreenWindow tall({800, 720});
    list = new app::RowList(QStringLiteral("stock"));
    auto* scroll = qobject_cast<QScrollArea*>(tall.hold(app::scrolledBody(list, app::unpadded())));
    ASSERT_TRUE(scroll);
    constexpr int count = 2'000;
    list->setRows(tappableRows(count, static_cast<int>(app::SlicedColumn::sliceSize)), QString());
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
    QAbstractButton* last = button(QStringLiteral("r%1").arg(count - 1));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->mapTo(scroll->viewport(), QPoint(0, last->height())).y(),
              scroll->viewport()->height())
        << "the last row at the view's end";

    const std::size_t madeAtEnd = list->items().size();
    const int step = scroll->viewport()->height() / 2;
    for (int scrolled = 0; scrolled < 20; ++scrolled) {
        SCOPED_TRACE(scrolled);
        const auto [row, top] = rowAtTop(*list, *scroll);
        ASSERT_TRUE(row);
        bar->setValue(bar->value() - step);
        EXPECT_EQ(row->mapTo(scroll->viewport(), QPoint()).y(), top + step)
            << row->objectName().toStdString();
        QCoreApplication::processEvents();
    }
    EXPECT_GE(list->items().size(), madeAtEnd + 2 * app::SlicedColumn::sliceSize)
        << "slices were made above the view";
}

// A long list is walked end to end by Tab and back by Backtab, one row a key, after a jump to its
// end made its last slices first: each slice made as focus nears it follows the one before in
// the focus order, wherever it was made.
TEST_F(RowListTest, ALongListIsReachedEndToEndByKeys)
{
    list = new app::RowList(QStringLiteral("stock"));
    auto* scroll =
        qobject_cast<QScrollArea*>(window.hold(app::scrolledBody(list, app::unpadded())));
    ASSERT_TRUE(scroll);
    constexpr int count = 600;
    list->setRows(tappableRows(count), QString());
    QCoreApplication::processEvents();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    scroll->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    ASSERT_FALSE(button(QStringLiteral("r%1").arg(count / 2))) << "the middle waits for sight";

    const auto focusedRow = [] {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QString();
    };
    button(QStringLiteral("r0"))->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const struct {
        Qt::Key key;
        int from;
        int by;
    } walks[] = {{Qt::Key_Tab, 0, 1}, {Qt::Key_Backtab, count - 1, -1}};
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.key);
        for (int at = walk.from; at + walk.by >= 0 && at + walk.by < count; at += walk.by) {
            ASSERT_EQ(focusedRow(), QStringLiteral("r%1").arg(at));
            QTest::keyClick(QApplication::focusWidget(), walk.key);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(focusedRow(), QStringLiteral("r%1").arg(walk.by > 0 ? count - 1 : 0));
    }
    EXPECT_EQ(list->items().size(), std::size_t(count)) << "every row made on the way";
}

// Just over the length a list makes whole, rows with a control of their own (the field a scan
// lands on, found by name wherever it is) are still all made; plain rows wait for sight.
TEST_F(RowListTest, AListOfRowsWithControlsMakesEveryRowHoweverLong)
{
    constexpr int count = static_cast<int>(app::SlicedColumn::madeInSightAbove) + 1;
    for (const bool withControls : {false, true}) {
        SCOPED_TRACE(withControls);
        list = new app::RowList(QStringLiteral("stock"));
        QWidget* body = window.hold(app::scrolledBody(list, app::unpadded()));
        std::vector<app::RowEntry> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back({.key = QStringLiteral("r%1").arg(i), .title = QStringLiteral("Row")});
            if (withControls)
                rows.back().control = [i] {
                    auto* field = new QLineEdit;
                    field->setObjectName(QStringLiteral("r%1-field").arg(i));
                    return field;
                };
        }
        list->setRows(rows, QString());
        while (list->filling())
            QCoreApplication::processEvents();
        EXPECT_EQ(list->rowCount(), std::size_t(count));
        EXPECT_EQ(list->items().size() == std::size_t(count), withControls);
        EXPECT_EQ(static_cast<bool>(
                      list->findChild<QLineEdit*>(QStringLiteral("r%1-field").arg(count - 1))),
                  withControls);
        delete body;
    }
}

TEST(PagingTest, TheFooterShowsOnlyWhileMoreFollow)
{
    EnglishLocale locale;
    ScreenWindow window;
    int presses = 0;
    auto* footer = new app::LoadMoreFooter([&] { ++presses; });
    auto* holder = window.hold(new QWidget);
    (new QVBoxLayout(holder))->addWidget(footer);
    EXPECT_FALSE(footer->isVisibleTo(holder));
    footer->setState(true, false);
    EXPECT_TRUE(footer->isVisibleTo(holder));
    EXPECT_EQ(footer->button()->text(), QStringLiteral("Show more"));
    footer->button()->click();
    footer->setState(true, true);
    footer->button()->click(); // disabled while a page is read
    EXPECT_EQ(presses, 1);

    const std::unique_ptr<app::ThemedText> note(app::firstPageNote(english(), 25));
    EXPECT_EQ(note->text(), QStringLiteral("Only the first 25 are shown."));
}

} // namespace
} // namespace pos::test
