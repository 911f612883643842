// The pieces of the till's list pages: rows that are table lines or cards, the desktop table with
// its header and arrow keys, the detail pane's surface, and the scrolling and dividing parts.
#pragma once

#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/type_scale.h"
#include "pos_app/ui/tappable.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace pos::app {

class ThemedText;

// One entry of a list: a table line on the desktop, a rounded card on touch layouts. The
// selected one has the secondary container colour; the property "selected" tells tests.
class ListRow : public Tappable {
public:
    ListRow(const QString& key, bool card, std::function<void()> onTap);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    using Tappable::contentAdded;

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;

private:
    bool m_card;
    bool m_selected = false;
};

// A text of one line, cut with an ellipsis, its whole text as its tooltip; of a fixed width when
// `width` is above 0. A cell given another text later sets its tooltip itself.
ThemedText* listCell(const QString& text, TextRole role, int width = 0, ColorRef color = {});

// The widths of a table's columns in `room`: each its natural width and the `flexible` column
// the room left over. When the room is short the flexible column goes first, then every column
// but `kept` (the money) gives up width in proportion to its own, so the row never overflows.
std::vector<int> fittedColumns(const std::vector<int>& natural, std::size_t flexible,
                               std::size_t kept, int room);

// A widget whose column of rows starts empty; `column` receives that column.
QWidget* rowsHolder(QVBoxLayout*& column);
// Deletes every row (and stretch) of a rows holder.
void clearRows(QWidget* rows);
// A frameless vertical scroll on the surface it sits on.
QScrollArea* verticalScroll(QWidget* inner);
QFrame* listDivider(bool vertical);

// The row to select after an arrow key: the next (down) or previous row of `selected`, held at
// the ends; without a selection, the first (down) or the last (up). None when there are no rows.
std::optional<std::size_t> steppedRow(std::size_t count, std::optional<std::size_t> selected,
                                      bool down);

// The desktop table: a header, a divider and its rows scrolling under them. While it has the
// focus, `onArrow` gets Up and Down (also repeated) and tells whether it took them.
class ListTable : public QWidget {
public:
    ListTable(const QString& key, QWidget* rows, std::function<bool(int key)> onArrow);

    // A fresh header row, emptied of the last one, for the caller to fill with cells.
    QHBoxLayout* resetHeader();
    void ensureVisible(QWidget* row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<bool(int)> m_onArrow;
    QWidget* m_header;
    QScrollArea* m_scroll;
};

// The keys of a list page's parts: "<list>-loading", "<list>-empty", "<list>-table" and
// "<list>-cards"; the status segments "<status>-<segment>".
struct ListPageKeys {
    QString search;
    QString status;
    std::vector<QString> segments;
    QString list;
};

// The parts a list page is made of: the search field, a row of status segments, and the list
// area that shows one of the loading bar, the empty text, the table and the cards. Ctrl+F
// anywhere in `page` goes to the search.
struct ListPageParts {
    QLineEdit* search;
    QWidget* statusChoice;
    std::vector<QPushButton*> statusSegments;
    QStackedLayout* body;
    QWidget* loading;
    ThemedText* empty;
    QWidget* emptyBox;
    ListTable* table;
    QWidget* tableRows;
    QScrollArea* cards;
    QWidget* cardRows;
};
ListPageParts makeListPage(QWidget* page, const ListPageKeys& keys, std::size_t chosenSegment,
                           std::function<void(std::size_t)> onSegment,
                           std::function<bool(int key)> onArrow);

// The detail pane's low surface beside a list.
class PaneSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pos::app
