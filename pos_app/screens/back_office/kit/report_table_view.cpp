// The report view: heading, figures and the table in its sideways scroll.
#include "pos_app/screens/back_office/kit/report_table_view.h"

#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/figure_card.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace pos::app {
namespace {

// One line of the table; a heading line lies on the highest surface container.
class ReportLine : public QWidget {
public:
    explicit ReportLine(bool heading) : m_heading(heading) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Other lines paint nothing, so whatever lies behind the table shows through.
        if (!m_heading)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), themeOf(this).color(&ColorScheme::surfaceContainerHighest));
    }

private:
    bool m_heading;
};

// A cell of a fixed width, its text at the end for a numeric column.
QWidget* cell(ThemedText* text, bool numeric)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    // The stretch goes on the side away from the text and takes the spare width once the column is
    // widened. The margins count in the size hint: a text 60 wide asks for a cell of 12 + 60 + 12
    // = 84.
    if (numeric)
        row->addStretch(1);
    row->addWidget(text);
    if (!numeric)
        row->addStretch(1);
    return box;
}

ThemedText* cellText(const QString& text, ReportValueType type, bool bold, TextRole role)
{
    const TextLook look = bold ? TextLook(role).withWeight(700) : TextLook(role);
    // An empty text is left without direction marks, so it stays truly empty.
    const bool isolated = readsLeftToRight(type) && !text.isEmpty();
    auto* shown = new ThemedText(isolated ? ltrIsolated(text) : text, look);
    shown->setOwnDirection(true);
    return shown;
}

// Builds the head and every row first, then evens out the column widths, since each line has a
// layout of its own and nothing else aligns them. Columns and rows are read only during
// construction.
class ReportTable : public QWidget {
public:
    ReportTable(const std::vector<ReportColumn>& columns, const std::vector<ReportRow>& rows)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The head is the first entry. Each entry holds one cell per column, in column order,
        // which is what lets the width pass below index them all by `c`.
        std::vector<std::vector<QWidget*>> lines;
        lines.push_back(line(
            column, false, QStringLiteral("report-head"),
            [&](std::size_t c) {
                // The label is treated as Text whatever the column holds, while line() still
                // places it by the column's own type, so it stands over its figures.
                auto* text =
                    cellText(columns[c].label, ReportValueType::Text, true, TextRole::labelLarge);
                text->setObjectName(QStringLiteral("report-head-") +
                                    QString::fromStdString(columns[c].key));
                return text;
            },
            columns));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const ReportRowStyle style = rows[r].style;
            const QString name = QStringLiteral("report-row-%1").arg(r);
            lines.push_back(line(
                column, style == ReportRowStyle::Heading, name,
                [&](std::size_t c) {
                    // Cells are looked up by column key. A row lacking a key gets an empty cell,
                    // so later cells keep their columns; a key that matches no column is not
                    // drawn.
                    const auto found = rows[r].cells.find(columns[c].key);
                    const QString shown =
                        found == rows[r].cells.end() ? QString() : reportValueText(found->second);
                    // Every style but Plain is bold, while only Heading also gets the background.
                    // Direction follows the column's type, not the single value.
                    auto* text = cellText(shown, columns[c].type, style != ReportRowStyle::Plain,
                                          TextRole::bodyMedium);
                    text->setObjectName(QStringLiteral("report-cell-%1-").arg(r) +
                                        QString::fromStdString(columns[c].key));
                    return text;
                },
                columns));
        }
        // Every column as wide as its widest cell, so the table keeps its columns.
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // Two passes, as the widest cell is known only after all lines were measured: hints of
            // 84, 120 and 96 make all three cells 120 wide.
            int width = 0;
            for (const auto& cells : lines)
                width = std::max(width, cells[c]->sizeHint().width());
            for (const auto& cells : lines)
                cells[c]->setFixedWidth(width);
        }
    }

private:
    // `makeText` is called once per column with its index. The returned pointers are for measuring
    // only; the cells belong to the line.
    template <class MakeText>
    std::vector<QWidget*> line(QVBoxLayout* column, bool heading, const QString& name,
                               MakeText makeText, const std::vector<ReportColumn>& columns)
    {
        auto* shown = new ReportLine(heading);
        shown->setObjectName(name);
        // Makes the kind of line readable from outside; painting goes by the constructor's flag,
        // so changing this property does not alter the background.
        shown->setProperty("heading", heading);
        auto* row = new QHBoxLayout(shown);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        std::vector<QWidget*> cells;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            cells.push_back(cell(makeText(c), isNumeric(columns[c].type)));
            row->addWidget(cells.back());
        }
        // Takes the width left over when the line is wider than its columns, so the fixed cells
        // stay together at the start.
        row->addStretch(1);
        column->addWidget(shown);
        return cells;
    }
};

// The sideways scroll as tall as the table and its scroll bar.
class SidewaysScroll : public QScrollArea {
public:
    explicit SidewaysScroll(QWidget* inner)
    {
        setObjectName(QStringLiteral("report-table"));
        setFrameShape(QFrame::NoFrame);
        // Lets the table grow to the viewport's width, so heading backgrounds run all the way
        // across; when the table needs more than that, it scrolls sideways.
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidget(inner);
        viewport()->setAutoFillBackground(false);
        // Has to come after setWidget(), which turns this property on for the widget it takes
        // over.
        inner->setAutoFillBackground(false);
        // With a fixed vertical policy the layout gives exactly the hinted height, which is why no
        // vertical scroll bar is needed.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // The bar's height is counted whether or not it is showing: a table 200 high with a bar of
        // 14 asks for 214, so the bar never covers the last row.
        return {widget()->sizeHint().width(),
                widget()->sizeHint().height() + horizontalScrollBar()->sizeHint().height()};
    }
    // No least width, so a narrow window can shrink the view and the table scrolls; the full
    // height is still demanded, or rows would be cut off.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
};

} // namespace

QString reportValueText(const ReportValue& value)
{
    // A money value wins over the text when both are present.
    if (value.money)
        return formattedAmount(*value.money);
    return value.text;
}

ReportTableView::ReportTableView(const Report& report, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("report-") + report.key);
    // The parts a report leaves empty are hidden: a table alone (the stores side by side)
    // stands right under what is above it, with no gap of an empty heading.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* title = new ThemedText(report.title, TextRole::titleLarge);
    title->setObjectName(QStringLiteral("report-title"));
    title->setOwnDirection(true);
    auto* subtitle = new ThemedText(report.subtitle, TextRole::bodySmall,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
    subtitle->setObjectName(QStringLiteral("report-subtitle"));
    subtitle->setOwnDirection(true);
    // Qualified because the local layout named `column` hides the function of that name.
    QWidget* heading = pos::app::column({title, subtitle}, 0);
    column->addWidget(heading);
    title->setHidden(title->text().isEmpty());
    subtitle->setHidden(subtitle->text().isEmpty());
    // Relies on the two calls above having run. isHidden() tells a widget's own flag, whereas
    // isVisible() would be false for both until the window is shown.
    heading->setHidden(title->isHidden() && subtitle->isHidden());

    auto* figures = new QWidget;
    figures->setObjectName(QStringLiteral("report-summary"));
    QLayout* flow = figureFlow(figures);
    flow->setContentsMargins(0, 0, 0, 0);
    const std::vector<ReportFigure>& summary = report.summary;
    for (std::size_t i = 0; i < summary.size(); ++i) {
        auto* figure = new FigureCard(summary[i].label, reportValueText(summary[i].value));
        figure->setObjectName(QStringLiteral("report-figure-%1").arg(i));
        flow->addWidget(figure);
    }
    // Added before setHidden() below: setHidden(false) shows a widget, and one still without a
    // parent would open as a window of its own.
    column->addWidget(figures);
    figures->setHidden(summary.empty());

    column->addWidget(new SidewaysScroll(new ReportTable(report.columns, report.rows)));
    // Takes the spare height, so the parts stay together at the top of a tall page.
    column->addStretch(1);
}

} // namespace pos::app
