// The report view: heading, figures and the table in its sideways scroll.
#include "pos_app/screens/back_office/kit/report_table_view.h"

#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/account/account_widgets.h"
#include "pos_app/screens/back_office/kit/figure_card.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/minor_units.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

namespace pos::app {
namespace {

bool isType(const Json& type, const char* name)
{
    return type.is_string() && type.get_ref<const std::string&>() == name;
}

bool isEmptyValue(const Json& value)
{
    return value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty());
}

// The objects of `report`'s list `key`, in order.
std::vector<Json> objectsOf(const Json& report, const char* key)
{
    std::vector<Json> objects;
    const auto list = report.find(key);
    if (list == report.end() || !list->is_array())
        return objects;
    for (const Json& entry : *list)
        if (entry.is_object())
            objects.push_back(entry);
    return objects;
}

const Json& noObject()
{
    static const Json empty = Json::object();
    return empty;
}

// The member `key` of `object`; null when it has none, or is no object.
const Json& member(const Json& object, const std::string& key)
{
    static const Json none;
    if (!object.is_object())
        return none;
    const auto found = object.find(key);
    return found == object.end() ? none : *found;
}

struct Column {
    std::string key;
    Json type;
    QString label;
};

// One line of the table; a heading line lies on the highest surface container.
class ReportLine : public QWidget {
public:
    explicit ReportLine(bool heading) : m_heading(heading) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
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
    if (numeric)
        row->addStretch(1);
    row->addWidget(text);
    if (!numeric)
        row->addStretch(1);
    return box;
}

ThemedText* cellText(const QString& text, const Json& type, bool bold, TextRole role)
{
    const TextLook look = bold ? TextLook(role).withWeight(700) : TextLook(role);
    const bool isolated = readsLeftToRight(type) && !text.isEmpty();
    auto* shown = new ThemedText(isolated ? ltrIsolated(text) : text, look);
    shown->setOwnDirection(true);
    return shown;
}

class ReportTable : public QWidget {
public:
    ReportTable(const std::vector<Column>& columns, const std::vector<Json>& rows)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        std::vector<std::vector<QWidget*>> lines;
        lines.push_back(line(
            column, false, QStringLiteral("report-head"),
            [&](std::size_t c) {
                auto* text = cellText(columns[c].label, Json(), true, TextRole::labelLarge);
                text->setObjectName(QStringLiteral("report-head-") +
                                    QString::fromStdString(columns[c].key));
                return text;
            },
            columns));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const Json& style = member(rows[r], "style");
            const Json& cells = member(rows[r], "cells");
            const QString name = QStringLiteral("report-row-%1").arg(r);
            lines.push_back(line(
                column, isType(style, "heading"), name,
                [&](std::size_t c) {
                    const Json& value = member(cells, columns[c].key);
                    auto* text = cellText(reportValueText(value, columns[c].type), columns[c].type,
                                          !style.is_null(), TextRole::bodyMedium);
                    text->setObjectName(QStringLiteral("report-cell-%1-").arg(r) +
                                        QString::fromStdString(columns[c].key));
                    return text;
                },
                columns));
        }
        // Every column as wide as its widest cell, so the table keeps its columns.
        for (std::size_t c = 0; c < columns.size(); ++c) {
            int width = 0;
            for (const auto& cells : lines)
                width = std::max(width, cells[c]->sizeHint().width());
            for (const auto& cells : lines)
                cells[c]->setFixedWidth(width);
        }
    }

private:
    template <class MakeText>
    std::vector<QWidget*> line(QVBoxLayout* column, bool heading, const QString& name,
                               MakeText makeText, const std::vector<Column>& columns)
    {
        auto* shown = new ReportLine(heading);
        shown->setObjectName(name);
        shown->setProperty("heading", heading);
        auto* row = new QHBoxLayout(shown);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        std::vector<QWidget*> cells;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            cells.push_back(cell(makeText(c), isNumericColumn(columns[c].type)));
            row->addWidget(cells.back());
        }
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
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidget(inner);
        viewport()->setAutoFillBackground(false);
        inner->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        return {widget()->sizeHint().width(),
                widget()->sizeHint().height() + horizontalScrollBar()->sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
};

} // namespace

bool isNumericColumn(const Json& type)
{
    return isType(type, "money") || isType(type, "number");
}

bool readsLeftToRight(const Json& type)
{
    return isNumericColumn(type) || isType(type, "date");
}

QString reportValueText(const Json& value, const Json& type)
{
    if (isEmptyValue(value))
        return {};
    if (isType(type, "money"))
        if (const auto amount = minorUnits(value))
            return QString::fromStdString(core::formatMoney(*amount));
    return serverText(value);
}

ReportTableView::ReportTableView(const Json& report, QWidget* parent) : QWidget(parent)
{
    const Json& shape = report.is_object() ? report : noObject();
    setObjectName(QStringLiteral("report-") + serverText(member(shape, "key")));
    // The parts a report leaves empty are hidden: a table alone (the stores side by side)
    // stands right under what is above it, with no gap of an empty heading.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* title = new ThemedText(serverText(member(shape, "title")), TextRole::titleLarge);
    title->setObjectName(QStringLiteral("report-title"));
    title->setOwnDirection(true);
    auto* subtitle = new ThemedText(serverText(member(shape, "subtitle")), TextRole::bodySmall,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
    subtitle->setObjectName(QStringLiteral("report-subtitle"));
    subtitle->setOwnDirection(true);
    QWidget* heading = pos::app::column({title, subtitle}, 0);
    column->addWidget(heading);
    title->setHidden(title->text().isEmpty());
    subtitle->setHidden(subtitle->text().isEmpty());
    heading->setHidden(title->isHidden() && subtitle->isHidden());

    auto* figures = new QWidget;
    figures->setObjectName(QStringLiteral("report-summary"));
    QLayout* flow = figureFlow(figures);
    flow->setContentsMargins(0, 0, 0, 0);
    const std::vector<Json> summary = objectsOf(shape, "summary");
    for (std::size_t i = 0; i < summary.size(); ++i) {
        auto* figure = new FigureCard(
            serverText(member(summary[i], "label")),
            reportValueText(member(summary[i], "value"), member(summary[i], "type")));
        figure->setObjectName(QStringLiteral("report-figure-%1").arg(i));
        flow->addWidget(figure);
    }
    column->addWidget(figures);
    figures->setHidden(summary.empty());

    std::vector<Column> columns;
    for (const Json& entry : objectsOf(shape, "columns"))
        columns.push_back({serverText(member(entry, "key")).toStdString(), member(entry, "type"),
                           serverText(member(entry, "label"))});
    column->addWidget(new SidewaysScroll(new ReportTable(columns, objectsOf(shape, "rows"))));
    column->addStretch(1);
}

} // namespace pos::app
