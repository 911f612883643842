// Shows one view at a time in its slot.
#include "pos_app/screens/common/view_slot.h"

#include <QVBoxLayout>

namespace pos::app {

ViewSlot::ViewSlot(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void ViewSlot::showView(QWidget* view)
{
    if (m_current == view)
        return;
    if (m_current) {
        m_current->hide();
        m_layout->removeWidget(m_current);
        m_current->deleteLater();
    }
    m_current = view;
    if (view) {
        m_layout->addWidget(view);
        // Added to a parent that may be on screen already: such a child is not shown with it.
        view->show();
    }
}

} // namespace pos::app
