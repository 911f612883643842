// How a back-office screen opens and closes pages: on the nearest page stack around it, so a
// detail or a form stands over its list and closing it comes back to the list.
#pragma once

#include "pos_app/state/providers.h"
#include "pos_app/ui/page_stack.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace pos::app {

// Shows `page` on top of the stack around `from`; `onClosed` runs once the page has gone (popped,
// replaced or destroyed with its stack). Without a stack the page is dropped and the answer is
// false.
bool push(QWidget* from, QWidget* page, std::function<void()> onClosed = {});
// `page` takes the place of the page `from` stands on; the pages below stay. False, and the page
// dropped, without a stack or when `from`'s page is not the top one.
bool replace(QWidget* from, QWidget* page);
// Closes the page `widget` stands on when it is the top of its stack.
void closePage(QWidget* widget);

// The screen of the back-office module `moduleId`, made by the screen parts ("module-<id>"); an
// empty page named by that key when none is registered.
QWidget* makeModuleScreen(Providers& providers, const QString& moduleId);

// Resumes its awaiter from the event loop once `page` is destroyed, never inside the close.
class PageGone {
public:
    explicit PageGone(QWidget* page) : m_page(page) {}
    bool await_ready() const noexcept { return !m_page; }
    void await_suspend(std::coroutine_handle<> awaiter);
    void await_resume() const noexcept {}

private:
    QPointer<QWidget> m_page;
};

namespace detail {
// The answer a page pushed for a result closes with, kept as a child of the page.
template <class T>
class PageAnswer : public QObject {
public:
    explicit PageAnswer(QObject* page) : QObject(page) {}
    std::shared_ptr<std::optional<T>> value = std::make_shared<std::optional<T>>();
};
} // namespace detail

// Pushes `page` and answers what it closed with (closeWithResult), or none when it was closed
// otherwise (its back arrow, the stack going away). Without a stack: none at once.
template <class T>
QCoro::Task<std::optional<T>> pushForResult(QWidget* from, QWidget* page)
{
    const auto answer = (new detail::PageAnswer<T>(page))->value;
    QPointer<QWidget> pushed = page;
    if (!push(from, page))
        co_return std::nullopt;
    co_await PageGone(pushed);
    co_return std::move(*answer);
}

// Closes the page `widget` stands on with `value`, for the pushForResult that pushed it.
template <class T>
void closeWithResult(QWidget* widget, T value)
{
    if (QWidget* page = PageStack::pageOf(widget))
        for (QObject* child : page->children())
            if (auto* answer = dynamic_cast<detail::PageAnswer<T>*>(child))
                *answer->value = std::move(value);
    closePage(widget);
}

} // namespace pos::app
