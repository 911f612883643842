// The current page: shown, on top of its stacks, nothing open over it.
#include "pos_app/ui/current_page.h"

#include "pos_app/ui/page_stack.h"

#include <QApplication>
#include <QDialog>

#include <algorithm>

namespace pos::app {
namespace {

bool onTopOfItsStacks(const QWidget* widget)
{
    for (const QWidget* inside = widget; const PageStack* stack = PageStack::of(inside);
         inside = stack)
        if (stack->top() != PageStack::pageOf(inside))
            return false;
    return true;
}

} // namespace

bool isCurrentPage(const QWidget* widget)
{
    if (!widget || !widget->isVisible() || !onTopOfItsStacks(widget))
        return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // A till dialog is a window of its own whose parent is this window; its veil outlives it
    // by a moment, so the dialog itself is what counts.
    const auto dialogs =
        widget->window()->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
    return std::ranges::none_of(dialogs, [](const QDialog* dialog) { return dialog->isVisible(); });
}

} // namespace pos::app
