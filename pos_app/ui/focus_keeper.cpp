// Gives the focus back after a widget has moved to another parent.
#include "pos_app/ui/focus_keeper.h"

#include <QApplication>

namespace pos::app {

FocusKeeper::FocusKeeper(const QWidget* moved)
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == moved || moved->isAncestorOf(focused)))
        m_focused = focused;
}

FocusKeeper::~FocusKeeper()
{
    if (m_focused && QApplication::focusWidget() != m_focused)
        m_focused->setFocus();
}

} // namespace pos::app
