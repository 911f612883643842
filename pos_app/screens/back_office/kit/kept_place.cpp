// Keeping a view's scroll position and focus across a rebuild.
#include "pos_app/screens/back_office/kit/kept_place.h"

#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/kit/sliced_column.h"
#include "pos_app/ui/first_field.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace pos::app {
namespace {

QList<QScrollArea*> scrollAreasOf(QWidget* view)
{
    QList<QScrollArea*> areas = view->findChildren<QScrollArea*>();
    if (auto* own = qobject_cast<QScrollArea*>(view))
        areas.prepend(own);
    return areas;
}

// Scrolls `bar` to `value` as soon as its range allows, and stops at the first scroll of the
// person's own, so a list that grows later ("Show more") is not pulled back.
void scrollWhenTall(QScrollBar* bar, int value)
{
    auto* watch = new QObject(bar);
    const auto follow = [bar, value, watch] {
        bar->setValue(value);
        if (bar->maximum() >= value)
            watch->deleteLater();
    };
    QObject::connect(bar, &QScrollBar::rangeChanged, watch, follow);
    QObject::connect(bar, &QScrollBar::actionTriggered, watch, [watch] { watch->deleteLater(); });
    follow();
}

// Lays out now what the rows just added to `view` asked for, up to its scroll areas, so their
// ranges take the new height before the view is scrolled: a layout request climbs one parent a
// turn of the event loop.
void layOutNow(const QList<QScrollArea*>& areas)
{
    for (int pass = 0; pass < 8; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QScrollArea* area : areas) {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(area, &request);
    }
}

// A column of `view` whose rows are still being made at later turns of the event loop.
SlicedColumn* fillingColumn(QWidget* view)
{
    for (SlicedColumn* column : view->findChildren<SlicedColumn*>())
        if (column->filling())
            return column;
    return nullptr;
}

bool takesFocus(const QWidget* widget)
{
    return widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) != 0;
}

} // namespace

KeptPlace KeptPlace::of(QWidget* view)
{
    KeptPlace place;
    if (!view)
        return place;
    for (const PagedList* list : view->findChildren<PagedList*>())
        if (list->pagesShown() > 1)
            place.m_pages.push_back({list->objectName(), list->pagesShown()});
    for (QScrollArea* area : scrollAreasOf(view))
        place.m_scrolled.push_back(area->verticalScrollBar()->value());
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !view->isAncestorOf(focused))
        return place;
    place.m_focusWasInside = true;
    for (QWidget* widget = focused; widget && widget != view; widget = widget->parentWidget())
        if (!widget->objectName().isEmpty())
            place.m_focusPath << widget->objectName();
    return place;
}

void KeptPlace::noteFocusLeft()
{
    m_focusLeftTo = QApplication::focusWidget();
}

void KeptPlace::applyTo(QWidget* view) const
{
    std::vector<std::pair<PagedList*, int>> behind;
    for (const PagesShown& shown : m_pages)
        if (auto* list = view->findChild<PagedList*>(shown.list);
            list && list->pagesShown() < shown.pages)
            behind.emplace_back(list, shown.pages);
    if (behind.empty()) {
        placeIn(view);
        return;
    }
    const auto left = std::make_shared<std::size_t>(behind.size());
    for (const auto& [list, pages] : behind)
        list->readOnTo(pages, [place = *this, view = QPointer(view), left] {
            if (--*left == 0 && view)
                place.placeIn(view);
        });
}

void KeptPlace::placeIn(QWidget* view) const
{
    const QList<QScrollArea*> areas = scrollAreasOf(view);
    layOutNow(areas);
    for (qsizetype i = 0; i < areas.size() && i < qsizetype(m_scrolled.size()); ++i)
        if (m_scrolled[i] > 0)
            scrollWhenTall(areas[i]->verticalScrollBar(), m_scrolled[i]);
    focusIn(view);
}

void KeptPlace::focusIn(QWidget* view) const
{
    // The person put the focus somewhere else meanwhile: it stays there.
    if (!m_focusWasInside || QApplication::focusWidget() != m_focusLeftTo.data())
        return;
    for (const QString& name : m_focusPath)
        if (auto* found = view->findChild<QWidget*>(name); found && takesFocus(found)) {
            found->setFocus(Qt::OtherFocusReason);
            return;
        }
    // The row may be among those a long list makes at later turns of the event loop.
    if (SlicedColumn* column = fillingColumn(view)) {
        QObject::connect(
            column, &SlicedColumn::filled, view,
            [place = *this, view = QPointer(view)] {
                if (view)
                    place.focusIn(view);
            },
            Qt::SingleShotConnection);
        return;
    }
    // The control is gone with what it did (the books switched on): the new view starts at its
    // own first control, not at whatever Qt handed the focus to outside it.
    if (QWidget* first = firstFocusable(view))
        first->setFocus(Qt::OtherFocusReason);
}

} // namespace pos::app
