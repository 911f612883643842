// What a back-office page shows of its frame, for the screens' own tests: its title in the title
// row above the scrolled body, standing where it is however far the body is scrolled, and the
// back arrow beside it on a page pushed over another.
#pragma once

#include "pos_app/ui/page_back_button.h"
#include "pos_app/ui/themed_text.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace pos::test {

namespace page_frame_check {

template <class W>
W* shownIn(QWidget* window, const QString& name)
{
    for (W* widget : window->findChildren<W*>(name))
        if (widget->isVisibleTo(window))
            return widget;
    return nullptr;
}

template <class W>
W* enclosing(const QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* found = qobject_cast<W*>(up))
            return found;
    return nullptr;
}

inline bool inHeader(const QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (up->objectName() == QLatin1String("page-header"))
            return true;
    return false;
}

} // namespace page_frame_check

// `window` shows a page titled `title` in the frame of every back-office page; its body must
// be taller than the window, so that scrolling it shows the title staying.
inline ::testing::AssertionResult standsInThePageFrame(QWidget* window, const QString& title,
                                                       bool pushed)
{
    using namespace page_frame_check;
    auto* shownTitle = shownIn<app::ThemedText>(window, QStringLiteral("page-title"));
    if (!shownTitle)
        return ::testing::AssertionFailure() << "no page title shown";
    if (shownTitle->text() != title)
        return ::testing::AssertionFailure()
            << "the title is \"" << shownTitle->text().toStdString() << "\"";
    if (!inHeader(shownTitle) || enclosing<QScrollArea>(shownTitle))
        return ::testing::AssertionFailure() << "the title is not in the title row";
    auto* back = shownIn<app::PageBackButton>(window, QStringLiteral("page-back"));
    if (pushed != (back != nullptr))
        return ::testing::AssertionFailure() << (pushed ? "no back arrow" : "a back arrow");
    if (back && !inHeader(back))
        return ::testing::AssertionFailure() << "the back arrow is not in the title row";
    auto* body = shownIn<QScrollArea>(window, QStringLiteral("page-body"));
    if (!body || body->verticalScrollBar()->maximum() == 0)
        return ::testing::AssertionFailure() << "no scrolled body taller than the window";
    const QPoint before = shownTitle->mapTo(window, QPoint());
    body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    if (shownTitle->isVisibleTo(window) && shownTitle->mapTo(window, QPoint()) == before)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the title moved with the body";
}

} // namespace pos::test
