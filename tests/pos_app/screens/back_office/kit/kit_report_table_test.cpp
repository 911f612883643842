// The report view drawn in a themed window, in English and in Arabic: heading, figures, typed
// cells, styled rows and reports that leave parts out or send values of the wrong kind.
#include "pos_app/screens/back_office/kit/figure_card.h"
#include "pos_app/screens/back_office/kit/report_table_view.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_core/json.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/screen_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pos::test {
namespace {

// Builds report views from JSON in a window, once laid out left to right and once right to left,
// and reads back what was drawn by the object names of the child widgets. trialBalance() gives a
// full report with odd values among the ordinary ones, show() parses a report and puts its view in
// the window, and text() and cell() look up the drawn texts. The isolate characters here, with
// money() and ltr(), make up the texts that are expected.
const QChar lri(0x2066);
const QChar pdi(0x2069);

// Expected amounts come from the app's own formatter, given whole minor units, so the tests check
// which amount is shown and not how it is written.
QString money(std::int64_t amount)
{
    return app::formattedAmount(amount);
}

// Wraps the text in a left-to-right isolate, which keeps a figure in its own order on a
// right-to-left page, such as the minus sign before its number.
QString ltr(const QString& text)
{
    return lri + text + pdi;
}

// Tests name rows by their place in this list, 0 for the heading to 3 for the total, so a row
// added or moved changes the names they look up. The "code" column has no type and is treated as
// text.
Json trialBalance()
{
    return Json::parse(R"({
        "key": "trial-balance",
        "title": "Trial balance",
        "subtitle": "1 to 31 March 2026",
        "summary": [
            {"label": "Debits", "type": "money", "value": 250075},
            {"label": "Accounts", "value": 12},
            {"label": "Credits", "type": "money", "value": 99.9},
            {"label": "Unbalanced", "type": "money", "value": "n/a"},
            "not an object"
        ],
        "columns": [
            {"key": "code", "label": "Code"},
            {"key": "name", "label": "Account", "type": "text"},
            {"key": "debit", "label": "Debit", "type": "money"},
            {"key": "count", "label": "Lines", "type": "number"},
            {"key": "date", "label": "Last entry", "type": "date"}
        ],
        "rows": [
            {"style": "heading", "cells": {"name": "Assets"}},
            {"cells": {"code": "1000", "name": "Cash", "debit": 250075, "count": 0,
                       "date": "2026-03-31"}},
            {"cells": {"code": "", "name": null, "debit": "pending", "count": 1.50}},
            {"style": "total", "cells": {"name": "Total", "debit": -99.9}}
        ]
    })");
}

class ReportTableTest : public ::testing::TestWithParam<Qt::LayoutDirection> {
protected:
    // Sets the view that text() and cell() search, so it comes before either. A test that shows
    // another report deletes the earlier view first.
    app::ReportTableView* show(const Json& report)
    {
        view = window.hold(new app::ReportTableView(app::Report::fromJson(report)));
        return view;
    }
    app::ThemedText* text(const QString& name) const
    {
        return view->findChild<app::ThemedText*>(name);
    }
    QString cell(int row, const char* column) const
    {
        auto* shown = text(QStringLiteral("report-cell-%1-%2").arg(row).arg(column));
        return shown ? shown->text() : QStringLiteral("<none>");
    }
    bool rtl() const { return GetParam() == Qt::RightToLeft; }

    // Declared before the window, so it is in place when the window is made and is undone only
    // after the window is gone.
    EnglishLocale locale;
    ScreenWindow window{{900, 700}, GetParam()};
    app::ReportTableView* view = nullptr;
};

TEST_P(ReportTableTest, ATrialBalanceShowsItsFiguresAndTypedCells)
{
    show(trialBalance());
    EXPECT_EQ(view->objectName(), QStringLiteral("report-trial-balance"));
    EXPECT_EQ(text(QStringLiteral("report-title"))->text(), QStringLiteral("Trial balance"));
    EXPECT_EQ(text(QStringLiteral("report-subtitle"))->text(),
              QStringLiteral("1 to 31 March 2026"));

    // Money cut to whole minor units; a money value that is no number shows as sent.
    const auto figures = view->findChildren<app::FigureCard*>();
    ASSERT_EQ(figures.size(), 4) << "the entry that is no object is left out";
    // The fraction is dropped, not rounded: 99.9 gives 99, not 100. "Accounts" has no type and
    // shows as a plain number.
    const std::pair<QString, QString> expected[] = {
        {QStringLiteral("Debits"), money(250075)},
        {QStringLiteral("Accounts"), QStringLiteral("12")},
        {QStringLiteral("Credits"), money(99)},
        {QStringLiteral("Unbalanced"), QStringLiteral("n/a")},
    };
    for (int i = 0; i < 4; ++i) {
        auto* figure = view->findChild<app::FigureCard*>(QStringLiteral("report-figure-%1").arg(i));
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->labelText(), expected[i].first);
        EXPECT_EQ(figure->valueText(), expected[i].second);
        EXPECT_GE(figure->width(), app::FigureCard::leastWidth);
    }

    // Money, number and date cells read left to right; text cells in the page's direction.
    struct Case {
        int row;
        const char* column;
        QString shown;
    };
    // The column's type decides on the isolates, not the value: "pending" in a money column gets
    // them too, while an empty cell stays a bare empty string. 1.50 shows as 1.5 because parsed
    // JSON keeps the number and not its digits. -99.9 is cut towards zero, to -99 and not -100.
    const Case cases[] = {
        {0, "name", QStringLiteral("Assets")},
        {0, "code", QString()},
        {0, "debit", QString()}, // a key missing from "cells"
        {1, "code", QStringLiteral("1000")},
        {1, "debit", ltr(money(250075))},
        {1, "count", ltr(QStringLiteral("0"))},
        {1, "date", ltr(QStringLiteral("2026-03-31"))},
        {2, "code", QString()}, // ""
        {2, "name", QString()}, // null
        {2, "debit", ltr(QStringLiteral("pending"))},
        {2, "count", ltr(QStringLiteral("1.5"))},
        {2, "date", QString()},
        {3, "debit", ltr(money(-99))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.column);
        EXPECT_EQ(cell(c.row, c.column), c.shown);
    }
}

TEST_P(ReportTableTest, StyledRowsAreBoldAndOnlyHeadingsLieOnTheHeadingColour)
{
    show(trialBalance());
    const QColor heading = app::themeOf(view).color(&app::ColorScheme::surfaceContainerHighest);
    struct Case {
        int row;
        bool bold;
        bool headingBackground;
    };
    for (const Case c : {Case{0, true, true}, Case{1, false, false}, Case{3, true, false}}) {
        SCOPED_TRACE(c.row);
        auto* line = view->findChild<QWidget*>(QStringLiteral("report-row-%1").arg(c.row));
        ASSERT_TRUE(line);
        // The pixel at (1, 1) lies in the row's corner, clear of the text that starts 12 pixels
        // in, so it shows the background alone.
        EXPECT_EQ(line->grab().toImage().pixelColor(1, 1) == heading, c.headingBackground);
        EXPECT_EQ(text(QStringLiteral("report-cell-%1-name").arg(c.row))->textFont().weight(),
                  c.bold ? QFont::Bold : QFont::Normal);
    }
}

TEST_P(ReportTableTest, NumericColumnsStandAtTheEndEdgeAndColumnsKeepOneWidth)
{
    show(trialBalance());
    for (const char* column : {"debit", "count", "code"}) {
        SCOPED_TRACE(column);
        const bool numeric = QByteArray(column) != "code";
        auto* shown = text(QStringLiteral("report-cell-1-%1").arg(column));
        const QRect box = shown->parentWidget()->rect();
        const QRect at = shown->geometry();
        // 12 pixels in from the end edge (numeric) or the start edge (text).
        const bool atRight = numeric != rtl();
        // The side follows both column and direction: numbers stand at the right edge on a
        // left-to-right page and at the left edge on a right-to-left one, text the other way
        // round. right() is the last pixel inside a rectangle, so the difference is exactly the
        // gap.
        EXPECT_EQ(atRight ? box.right() - at.right() : at.left() - box.left(), 12);
        // Every cell of the column, the heading's too, is one width.
        const int width = shown->parentWidget()->width();
        for (const QString& other :
             {QStringLiteral("report-cell-0-%1"), QStringLiteral("report-cell-2-%1"),
              QStringLiteral("report-head-%1")})
            EXPECT_EQ(text(other.arg(column))->parentWidget()->width(), width);
    }
}

TEST_P(ReportTableTest, AReportWithoutItsPartsShowsEmptyOnes)
{
    // Three ways to lack a part: the keys missing, the values null, and an empty column list
    // beside a key that is a number.
    for (const Json& report : {Json::object(), Json{{"summary", nullptr}, {"rows", nullptr}},
                               Json::parse(R"({"key": 7, "columns": [], "title": null})")}) {
        SCOPED_TRACE(report.dump());
        // Null on the first round, where deleting does nothing; later it removes the view of the
        // round before.
        delete view;
        show(report);
        // The title and subtitle widgets exist even without text, so the lookup can be used
        // without a null check.
        EXPECT_EQ(text(QStringLiteral("report-title"))->text(), QString());
        EXPECT_EQ(text(QStringLiteral("report-subtitle"))->text(), QString());
        EXPECT_TRUE(view->findChildren<app::FigureCard*>().isEmpty());
        auto* head = view->findChild<QWidget*>(QStringLiteral("report-head"));
        ASSERT_TRUE(head);
        EXPECT_TRUE(head->findChildren<app::ThemedText*>().isEmpty()) << "no columns";
        EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("report-row-0")), nullptr);
    }
    // The view of the last report is still there, and its number 7 has become text in the name.
    EXPECT_EQ(view->objectName(), QStringLiteral("report-7"));
}

TEST_P(ReportTableTest, ATableAloneStandsAtTheTopWithNoGapOfAnEmptyHeading)
{
    // Columns and rows stay, so any space left above the table could come only from the heading
    // that is now empty.
    Json table = trialBalance();
    table.erase("title");
    table.erase("subtitle");
    table.erase("summary");
    delete view;
    show(table);
    auto* shown = view->findChild<QWidget*>(QStringLiteral("report-table"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->mapTo(view, QPoint()).y(), 0);

    delete view;
    show(trialBalance());
    // The full report puts its table below the subtitle, which shows that the 0 above is due to
    // the missing heading.
    EXPECT_GT(view->findChild<QWidget*>(QStringLiteral("report-table"))->mapTo(view, QPoint()).y(),
              text(QStringLiteral("report-subtitle"))->mapTo(view, QPoint()).y())
        << "a heading stands above the table";
}

// The parameter is the layout direction alone. The locale stays English in both runs, so the same
// expected texts hold for each.
INSTANTIATE_TEST_SUITE_P(BothDirections, ReportTableTest,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft), [](const auto& info) {
                             return info.param == Qt::LeftToRight ? "English" : "Arabic";
                         });

} // namespace
} // namespace pos::test
