// The page stack and its back requests.
#include "pos_app/ui/page_stack.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedLayout>

namespace pos::app {

PageStack::PageStack(QWidget* root, QWidget* parent)
    : QWidget(parent), m_layout(new QStackedLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    push(root);
}

PageStack* PageStack::of(const QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* stack = qobject_cast<PageStack*>(w))
            return stack;
    return nullptr;
}

void PageStack::push(QWidget* page)
{
    m_layout->addWidget(page);
    m_layout->setCurrentWidget(page);
}

void PageStack::pop()
{
    QWidget* page = top();
    if (!page)
        return;
    m_layout->removeWidget(page);
    page->hide();
    page->deleteLater();
    if (QWidget* below = top())
        m_layout->setCurrentWidget(below);
    else
        emit rootPopped();
}

bool PageStack::back()
{
    if (depth() <= 1)
        return false;
    pop();
    return true;
}

int PageStack::depth() const
{
    return m_layout->count();
}

QWidget* PageStack::top() const
{
    return depth() == 0 ? nullptr : m_layout->widget(depth() - 1);
}

void PageStack::keyPressEvent(QKeyEvent* event)
{
    const bool altLeft = event->key() == Qt::Key_Left &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
    if ((event->key() == Qt::Key_Back || altLeft) && back())
        return;
    QWidget::keyPressEvent(event);
}

void PageStack::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::BackButton && back())
        return;
    QWidget::mousePressEvent(event);
}

} // namespace pos::app
