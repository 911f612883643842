// Swaps the page of a stacked layout.
#include "pos_app/ui/swap_page.h"

#include <QStackedLayout>
#include <QWidget>

namespace pos::app {

void swapPage(QStackedLayout& stack, QWidget* next)
{
    QWidget* previous = stack.currentWidget();
    stack.addWidget(next);
    stack.setCurrentWidget(next);
    if (previous && previous != next) {
        stack.removeWidget(previous);
        previous->hide();
        previous->deleteLater();
    }
}

} // namespace pos::app
