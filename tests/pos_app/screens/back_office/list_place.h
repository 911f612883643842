// Where a person stands on a long list in a scrolled page, for the tests of a list that keeps
// it ("Show more", a list read again on the way back from a page or after a write): the row at
// the top of the view and how far below the view's top it starts, and a row brought into sight
// the way a person scrolls to it.
#pragma once

#include "pos_app/screens/back_office/kit/row_list.h"
#include "tests/support/api_test_helpers.h"

#include <QCoreApplication>
#include <QPoint>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>

#include <functional>
#include <utility>

namespace pos::test {

// The scrolled page `widget` stands in; none outside one.
inline QScrollArea* pageAround(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(widget))
            return area;
    return nullptr;
}

// The row of `rows` at the top of its page's view, and how far below the view's top it starts.
inline std::pair<QString, int> rowAtTopOfView(app::RowList& rows)
{
    QWidget* view = pageAround(&rows)->viewport();
    for (QWidget* row : rows.items()) {
        const int top = row->mapTo(view, QPoint()).y();
        if (top + row->height() > 0)
            return {row->objectName(), top};
    }
    return {};
}

// Scrolls the page of `rows` down until `find` gives its widget (a row, made as it comes into
// sight, or a control under the rows), then brings that widget into sight and answers it.
inline QWidget* scrolledInSight(app::RowList& rows, const std::function<QWidget*()>& find)
{
    QScrollArea* page = pageAround(&rows);
    QWidget* found = nullptr;
    processEventsUntil([&] {
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        return (found = find()) != nullptr;
    });
    page->ensureWidgetVisible(found, 0, 0);
    QCoreApplication::processEvents();
    return found;
}

} // namespace pos::test
