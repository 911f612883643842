// The list of the back-office screens: one row per server row, with a title, a subtitle of short
// facts, a figure at the end, and the ways to act on it; optionally in titled sections.
#pragma once

#include "pos_app/screens/back_office/kit/sliced_column.h"

#include <QIcon>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace pos::app {

// A small button at the row's end that acts on the row without opening it.
struct RowAction {
    QString key; // the button's objectName
    QIcon icon;
    QString tooltip; // also its accessible name: the button shows only the icon
    std::function<void()> onPress;
    // When set, an outlined button with this text instead of the icon ("Reopen").
    QString text = {};
};

struct RowEntry {
    QString key; // the row's objectName
    QString title;
    // Before the title when set, in the primary colour: the plus of a row that adds an entry.
    QIcon leading;
    // Short facts joined by " · "; empty ones are left out.
    std::vector<QString> subtitle;
    // A figure (an amount, a quantity), laid out left to right; in the error colour when it
    // starts with "-".
    QString trailing;
    // The trailing text is a sentence with the figure inside it ("from 4.50"): it reads in the
    // page's direction, and the caller isolates the figure within it.
    bool trailingIsSentence = false;
    // Shown muted (an inactive record), still there to open.
    bool disabled = false;
    // Tapping the row opens it; the row shows a chevron when `onTap` is set and `chevron` is.
    std::function<void()> onTap;
    bool chevron = true;
    std::vector<RowAction> actions;
    // A warning sign in the error colour at the row's start: a row that needs attention.
    bool warning = false;
    // A control of the row's own before its actions, such as the field a quantity is typed
    // into; made each time the row is drawn, and it keeps its own clicks and focus.
    std::function<QWidget*()> control = {};
};

// A titled group of rows; its header shows the title and the count of its rows.
struct RowSection {
    QString key; // the header is "<key>-header", its count "<key>-count"
    QString title;
    std::vector<RowEntry> rows;
    // Headed even without rows, where a list always shows its groups.
    bool keptWhenEmpty = false;
};

class RowList : public QWidget {
    Q_OBJECT
public:
    // The list's objectName is `key`; its empty text is "<key>-empty".
    explicit RowList(const QString& key, QWidget* parent = nullptr);

    // The rows, or `emptyText` when there are none.
    void setRows(const std::vector<RowEntry>& rows, const QString& emptyText);
    // Adds `rows` under those shown, which stay as they are: where the list is scrolled to and
    // the row with the focus are kept.
    void appendRows(const std::vector<RowEntry>& rows);
    // Sections with at least one row (or kept when empty), in order, or `emptyText` when none
    // is shown.
    void setSections(const std::vector<RowSection>& sections, const QString& emptyText);

    // The " · "-joined facts; those that show nothing (empty, or only direction marks) are left
    // out, so no separator stands at either end or doubled.
    static QString joinedSubtitle(const std::vector<QString>& parts);
    // The same as a row shows them: one fact alone as it is; several in the page's order, each
    // reading in its own direction ("30 tablets · Main Street" in Arabic). For showing only.
    static QString shownFacts(const std::vector<QString>& parts);

    // One row as a list shows it, made inside `parent`: for a widget that is one row with parts
    // of its own (a journal entry and its lines), which a list of one row would wrap in its
    // column and block for nothing.
    static QWidget* row(const RowEntry& entry, QWidget* parent);

    // The rows and section headers made so far, in order. A list makes its first rows before
    // `setRows` returns and the rest at later turns of the event loop; a long one makes those
    // in sight, and the others as they come into sight.
    std::vector<QWidget*> items() const;
    // Rows are still to be made at later turns of the event loop.
    bool filling() const;
    // The rows and section headers asked for: made, or in a long list waiting to come into
    // sight.
    std::size_t rowCount() const;

private:
    static SlicedColumn::Maker rowMaker(const RowEntry& entry);
    void fill(std::vector<SlicedColumn::Maker> made, const QString& emptyText);
    void showEmpty(const QString& emptyText);
    void dropEmptyText();

    QVBoxLayout* m_column; // the rows, then the empty text when there are none
    SlicedColumn* m_rows;
};

} // namespace pos::app
