// Keeping a view's scroll position and focus across a rebuild.
#include "pos_app/screens/back_office/kit/kept_place.h"

#include "pos_app/ui/first_field.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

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
    const QList<QScrollArea*> areas = scrollAreasOf(view);
    for (qsizetype i = 0; i < areas.size() && i < qsizetype(m_scrolled.size()); ++i)
        if (m_scrolled[i] > 0)
            scrollWhenTall(areas[i]->verticalScrollBar(), m_scrolled[i]);
    // The person put the focus somewhere else meanwhile: it stays there.
    if (!m_focusWasInside || QApplication::focusWidget() != m_focusLeftTo.data())
        return;
    for (const QString& name : m_focusPath)
        if (auto* found = view->findChild<QWidget*>(name); found && takesFocus(found)) {
            found->setFocus(Qt::OtherFocusReason);
            return;
        }
    // The control is gone with what it did (the books switched on): the new view starts at its
    // own first control, not at whatever Qt handed the focus to outside it.
    if (QWidget* first = firstFocusable(view))
        first->setFocus(Qt::OtherFocusReason);
}

} // namespace pos::app
