// Rows, table, pane surface and scrolling of the till's list pages.
#include "pos_app/screens/common/list_parts.h"

#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/field_icon.h"
#include "pos_app/ui/focus_when_shown.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/themed_text.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace pos::app {

// Builds list pages out of rows, a table with a header, scrolled holders and the arithmetic for
// column widths and arrow steps. makeListPage() creates the parts and stacks the loading, empty,
// table and card views in one layout, whose current entry decides what is seen. Keys pressed in a
// ListTable go to its onArrow callback, for which steppedRow() can work out the next row and
// ensureVisible() can bring it into view. Rows live in holders from rowsHolder(), which
// clearRows() empties before they are filled again.
ListRow::ListRow(const QString& key, bool card, std::function<void()> onTap)
    : Tappable(std::move(onTap), card ? 12 : 0), m_card(card)
{
    setObjectName(key);
}

void ListRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    setProperty("selected", selected);
    update();
}

void ListRow::paintSurface(QPainter& painter, const QRectF& box)
{
    const AppTheme& theme = themeOf(this);
    QPainterPath shape;
    // The corner radius repeats the 12 or 0 that the constructor hands to Tappable; change both
    // together.
    shape.addRoundedRect(box, m_card ? 12 : 0, m_card ? 12 : 0);
    // Selection wins over the card colour. An unselected table line gets no fill, so whatever lies
    // behind it shows through.
    if (m_selected)
        painter.fillPath(shape, theme.color(&ColorScheme::secondaryContainer));
    else if (m_card)
        painter.fillPath(shape, theme.color(&ColorScheme::surfaceContainerLow));
    if (!m_card) {
        painter.setPen(theme.color(&ColorScheme::outlineVariant));
        painter.drawLine(box.bottomLeft(), box.bottomRight());
    }
}

QColor ListRow::stateLayerColor() const
{
    return themeOf(this).color(&ColorScheme::onSurface);
}

ThemedText* listCell(const QString& text, TextRole role, int width, ColorRef color)
{
    auto* shown = new ThemedText(text, role, color);
    shown->setMaxLines(1);
    shown->setToolTip(text);
    if (width > 0)
        shown->setFixedWidth(width);
    return shown;
}

std::vector<int> fittedColumns(const std::vector<int>& natural, std::size_t flexible,
                               std::size_t kept, int room)
{
    // Both `flexible` and `kept` must be valid indexes into `natural`; they are not checked.
    std::vector<int> widths = natural;
    int others = 0;
    for (std::size_t c = 0; c < natural.size(); ++c)
        if (c != flexible)
            others += natural[c];
    // With natural widths 100, 60, 40, 80, the first flexible and the last kept, the others need
    // 180. A room of 300 leaves 120 for the flexible column, whose own natural width plays no
    // part.
    if (others <= room) {
        widths[flexible] = std::max(room - others, 0);
        return widths;
    }
    widths[flexible] = 0;
    // With the same columns in a room of 150, shrinkable is 180 - 80 = 100 and spare is 150 - 80 =
    // 70, so 60 becomes 42, 40 becomes 28 and 80 stays: 150 in total.
    const int shrinkable = others - natural[kept];
    const int spare = std::max(room - natural[kept], 0);
    // The test on shrinkable avoids a division by zero when the other columns have no width. The
    // product is taken in 64 bits so it cannot overflow an int, and the division rounds down, so
    // the shares never add up to more than spare.
    for (std::size_t c = 0; c < natural.size(); ++c)
        if (c != flexible && c != kept && shrinkable > 0)
            widths[c] = int(std::int64_t(natural[c]) * spare / shrinkable);
    return widths;
}

QWidget* rowsHolder(QVBoxLayout*& column)
{
    auto* rows = new QWidget;
    column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return rows;
}

void clearRows(QWidget* rows)
{
    auto* column = rows->layout();
    // Taking an item out of a layout leaves its widget alive, so both are deleted. A stretch has
    // no widget, and deleting null does nothing. Rows are destroyed at once: pointers kept to them
    // are invalid after this call.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QScrollArea* verticalScroll(QWidget* inner)
{
    auto* scroll = new PageScrollArea;
    scroll->setPage(inner);
    return scroll;
}

QFrame* listDivider(bool vertical)
{
    auto* line = new QFrame;
    line->setProperty("variant", QStringLiteral("divider"));
    if (vertical) {
        line->setFixedWidth(1);
        // The divider rule holds dividers one pixel high; a vertical one takes its row's height.
        line->setStyleSheet(QStringLiteral("min-height: 0; max-height: 16777215px;"));
        line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    return line;
}

std::optional<std::size_t> steppedRow(std::size_t count, std::optional<std::size_t> selected,
                                      bool down)
{
    if (count == 0)
        return std::nullopt;
    // A selection past the end, as after the list got shorter, counts as none.
    if (!selected || *selected >= count)
        return down ? 0 : count - 1;
    // Held at the last row: with 3 rows and row 2 selected, down gives 2 again.
    if (down)
        return std::min(*selected + 1, count - 1);
    return *selected == 0 ? 0 : *selected - 1;
}

ListTable::ListTable(const QString& key, QWidget* rows, std::function<bool(int)> onArrow)
    : m_onArrow(std::move(onArrow))
{
    setObjectName(key);
    setFocusPolicy(Qt::StrongFocus);
    m_header = new QWidget;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(listDivider(false));
    m_scroll = verticalScroll(rows);
    // A scroll area takes the focus by default and would use the arrow keys for scrolling; without
    // it they reach keyPressEvent() of the table.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_scroll, 1);
}

QHBoxLayout* ListTable::resetHeader()
{
    // A widget accepts no second layout while it has one, so the old one goes first. That does not
    // delete the cells, which are children of the header and go next.
    delete m_header->layout();
    // Direct children only: deeper ones die with their parents and would otherwise be deleted
    // twice.
    qDeleteAll(m_header->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    return row;
}

void ListTable::ensureVisible(QWidget* row)
{
    m_scroll->ensureWidgetVisible(row, 0, 0);
}

void ListTable::keyPressEvent(QKeyEvent* event)
{
    // Keys of the numeric pad carry KeypadModifier, as arrow keys do on macOS, so it counts as
    // unmodified.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        // Keys are not filtered by kind here: m_onArrow must be set and must return false for keys
        // it does not use, so that they go on to QWidget.
        if (m_onArrow(event->key())) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void ListTable::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void ListTable::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

ListPageParts makeListPage(QWidget* page, const ListPageKeys& keys, std::size_t chosenSegment,
                           std::function<void(std::size_t)> onSegment,
                           std::function<bool(int)> onArrow)
{
    // The search, statusChoice and body come back without a parent; the caller has to lay them
    // out. `page` itself only becomes the owner and scope of the shortcut.
    ListPageParts parts{};
    parts.search = new QLineEdit;
    parts.search->setObjectName(keys.search);
    parts.search->setClearButtonEnabled(true);
    addFieldIcon(parts.search, appIcon(Icon::search), QLineEdit::LeadingPosition);
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), page);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(find, &QShortcut::activated, parts.search, [search = parts.search] {
        search->setFocus(Qt::ShortcutFocusReason);
        search->selectAll();
    });
    // The search has no place until the screen lays its filters out for its width.
    focusWhenShown(parts.search);

    parts.statusChoice = new QWidget;
    parts.statusChoice->setObjectName(keys.status);
    auto* segments = new QHBoxLayout(parts.statusChoice);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    // A button group is exclusive by default, so checking one segment unchecks the last.
    auto* group = new QButtonGroup(parts.statusChoice);
    for (std::size_t i = 0; i < keys.segments.size(); ++i) {
        auto* segment = segmentButton(QString(), keys.status + QLatin1Char('-') + keys.segments[i]);
        segment->setChecked(i == chosenSegment);
        // clicked comes from a press, not from setChecked(), so the initial choice does not call
        // onSegment. The segments have no text yet; the caller sets it through statusSegments.
        QObject::connect(segment, &QPushButton::clicked, segment, [onSegment, i] { onSegment(i); });
        group->addButton(segment);
        segments->addWidget(segment);
        parts.statusSegments.push_back(segment);
    }

    parts.body = new QStackedLayout;
    auto* loading = new QProgressBar;
    loading->setObjectName(keys.list + QStringLiteral("-loading"));
    // An equal minimum and maximum of 0 makes the bar a busy indicator without a percentage.
    loading->setRange(0, 0);
    loading->setTextVisible(false);
    loading->setFixedHeight(4);
    parts.loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(parts.loading);
    loadingColumn->addWidget(loading, 0, Qt::AlignTop);
    parts.empty = new ThemedText(QString(), TextRole::bodyLarge,
                                 ColorRef::role(&ColorScheme::onSurfaceVariant));
    parts.empty->setObjectName(keys.list + QStringLiteral("-empty"));
    parts.empty->setAlignment(Qt::AlignHCenter);
    parts.empty->setMaxLines(0);
    parts.emptyBox = new QWidget;
    auto* emptyColumn = new QVBoxLayout(parts.emptyBox);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(parts.empty);
    emptyColumn->addStretch(1);
    QVBoxLayout* tableColumn = nullptr;
    parts.tableRows = rowsHolder(tableColumn);
    parts.table =
        new ListTable(keys.list + QStringLiteral("-table"), parts.tableRows, std::move(onArrow));
    QVBoxLayout* cardColumn = nullptr;
    parts.cardRows = rowsHolder(cardColumn);
    parts.cards = verticalScroll(parts.cardRows);
    parts.cards->setObjectName(keys.list + QStringLiteral("-cards"));
    // The first widget added to a stacked layout becomes the current one, so a new page starts on
    // the loading view.
    for (QWidget* part : {parts.loading, parts.emptyBox, static_cast<QWidget*>(parts.table),
                          static_cast<QWidget*>(parts.cards)})
        parts.body->addWidget(part);
    return parts;
}

void PaneSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour is looked up at each paint, so a repaint is enough to follow a changed theme.
    painter.fillRect(rect(), themeOf(this).color(&ColorScheme::surfaceContainerLow));
}

} // namespace pos::app
