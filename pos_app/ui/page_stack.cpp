// The page stack and its back requests.
#include "pos_app/ui/page_stack.h"

#include "pos_app/ui/first_field.h"
#include "pos_app/ui/page_back_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedLayout>

namespace pos::app {

PageStack::PageStack(QWidget* root, QWidget* parent)
    : QWidget(parent), m_layout(new QStackedLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    push(root);
    qApp->installEventFilter(this);
}

PageStack* PageStack::of(const QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* stack = qobject_cast<PageStack*>(w))
            return stack;
    return nullptr;
}

namespace {

// A page shown in place of the one that had the focus gets it at its first tab stop, which is
// its back arrow: a focus no one moved there, which the style draws as a grey box around the
// arrow. The page's first field takes it instead, else the page itself (whose content, once
// loaded, may place it); Tab still reaches the arrow, and the back keys still come from inside
// the stack.
void keepFocusOffTheBackArrow(QWidget* page)
{
    QWidget* focused = QApplication::focusWidget();
    if (page && qobject_cast<PageBackButton*>(focused) && page->isAncestorOf(focused) &&
        !focusFirstField(page))
        page->setFocus(Qt::OtherFocusReason);
}

bool standsIn(const QWidget* below, const QWidget* widget)
{
    return widget && below->isAncestorOf(widget) && widget->isVisibleTo(below) &&
        widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

// Where the focus goes back to when the page above `below` leaves: the control that had it when
// that page was pushed (the row that opened it), or the one of its name when `below` has been
// built anew meanwhile, while it takes the focus; else the first control of `below`, else
// `below` itself.
void giveFocusBack(QWidget* below, QWidget* opener, const QString& name)
{
    // A page built anew twice may still hold the control of the first build, hidden, until it
    // is deleted: the one of the name that stands there is taken.
    if (!standsIn(below, opener) && !name.isEmpty()) {
        opener = nullptr;
        for (QWidget* named : below->findChildren<QWidget*>(name))
            if (standsIn(below, named))
                opener = named;
    }
    if (standsIn(below, opener))
        opener->setFocus(Qt::OtherFocusReason);
    else if (!focusFirstControl(below))
        below->setFocus(Qt::OtherFocusReason);
}

} // namespace

void PageStack::push(QWidget* page)
{
    const QWidget* below = top();
    // The window's own focus, also while a dialog of it is the active window.
    QWidget* focused = window()->focusWidget();
    m_openedFrom[page] = below && focused && below->isAncestorOf(focused)
        ? Opener{focused, focused->objectName()}
        : Opener{};
    m_layout->addWidget(page);
    for (PageBackButton* back : page->findChildren<PageBackButton*>())
        back->follow();
    m_layout->setCurrentWidget(page);
    keepFocusOffTheBackArrow(page);
}

QWidget* PageStack::pageOf(const QWidget* widget)
{
    const PageStack* stack = of(widget);
    if (!stack)
        return nullptr;
    const QWidget* page = widget;
    while (page->parentWidget() != stack)
        page = page->parentWidget();
    return const_cast<QWidget*>(page);
}

bool PageStack::isPushed(const QWidget* widget)
{
    QWidget* page = pageOf(widget);
    return page && of(widget)->m_layout->indexOf(page) > 0;
}

void PageStack::pop()
{
    QWidget* page = top();
    if (!page)
        return;
    const Opener opener = m_openedFrom.take(page);
    const QWidget* focused = window()->focusWidget();
    const bool focusLeaves = focused && (focused == page || page->isAncestorOf(focused));
    m_layout->removeWidget(page);
    page->hide();
    page->deleteLater();
    if (QWidget* below = top()) {
        m_layout->setCurrentWidget(below);
        if (focusLeaves)
            giveFocusBack(below, opener.widget, opener.name);
        else
            keepFocusOffTheBackArrow(below);
    } else {
        emit rootPopped();
    }
}

void PageStack::replaceTop(QWidget* page)
{
    QWidget* old = top();
    // The page that takes the place goes back, when it goes, to where the old one would have.
    const Opener opener = m_openedFrom.take(old);
    push(page);
    if (!old)
        return;
    m_openedFrom[page] = opener;
    m_layout->removeWidget(old);
    old->hide();
    old->deleteLater();
}

bool PageStack::back()
{
    if (depth() <= 1)
        return false;
    // The request is answered either way: the page decides whether it goes.
    leaveWhenLet(top(), [stack = QPointer(this), page = QPointer(top())] {
        if (stack && page && stack->top() == page)
            stack->pop();
    });
    return true;
}

void PageStack::popAbove(const QWidget* page)
{
    const int index = page ? m_layout->indexOf(page) : 0;
    if (index < 0)
        return;
    while (depth() > index + 1)
        pop();
}

int PageStack::depth() const
{
    return m_layout->count();
}

QWidget* PageStack::top() const
{
    return depth() == 0 ? nullptr : m_layout->widget(depth() - 1);
}

void leaveWhenLet(QWidget* area, std::function<void()> leave)
{
    const QList<PageLeaveCheck*> checks = area->findChildren<PageLeaveCheck*>();
    for (const PageLeaveCheck* check : checks)
        if (!check->mayLeave(leave))
            return;
    leave();
}

namespace {

bool isBackRequest(const QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        return static_cast<const QMouseEvent*>(event)->button() == Qt::BackButton;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return key->key() == Qt::Key_Back ||
        (key->key() == Qt::Key_Left && modifiers == Qt::AltModifier);
}

} // namespace

bool PageStack::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType() || !isBackRequest(event))
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // Only the stack nearest to the target answers; when it has nothing to pop, the stacks
    // around it get their turn, innermost first.
    if (target != this && of(target) != this)
        return false;
    for (PageStack* stack = this; stack; stack = of(stack))
        if (stack->back())
            return true;
    return false;
}

} // namespace pos::app
