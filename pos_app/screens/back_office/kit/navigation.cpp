// Pages pushed, replaced and closed on the nearest page stack.
#include "pos_app/screens/back_office/kit/navigation.h"

#include "pos_app/screens/common/screen_parts.h"

#include <QCoreApplication>

namespace pos::app {
namespace {

// A page that never reached a stack has nobody to close it.
bool dropped(QWidget* page)
{
    delete page;
    return false;
}

} // namespace

bool push(QWidget* from, QWidget* page, std::function<void()> onClosed)
{
    PageStack* stack = PageStack::of(from);
    if (!stack)
        return dropped(page);
    // Connected before the push, so the page's end is reported however soon it comes. The context
    // is qApp rather than `from`, so onClosed still runs when `from` has gone by then.
    if (onClosed)
        QObject::connect(page, &QObject::destroyed, qApp, std::move(onClosed));
    stack->push(page);
    return true;
}

bool replace(QWidget* from, QWidget* page)
{
    PageStack* stack = PageStack::of(from);
    // A covered page must not replace the one above it: with A under B, a call from A drops the
    // new page and leaves B.
    if (!stack || stack->top() != PageStack::pageOf(from))
        return dropped(page);
    stack->replaceTop(page);
    return true;
}

void closePage(QWidget* widget)
{
    PageStack* stack = PageStack::of(widget);
    if (stack && stack->top() == PageStack::pageOf(widget))
        stack->pop();
}

QWidget* makeModuleScreen(Providers& providers, const QString& moduleId)
{
    return makeScreenPart(moduleScreenKey(moduleId), providers);
}

void PageGone::await_suspend(std::coroutine_handle<> awaiter)
{
    QObject::connect(m_page, &QObject::destroyed, qApp, [awaiter] {
        // The signal comes from inside the page's destructor; queueing lets that finish before the
        // awaiting coroutine goes on.
        QMetaObject::invokeMethod(
            qApp, [awaiter] { awaiter.resume(); }, Qt::QueuedConnection);
    });
}

} // namespace pos::app
