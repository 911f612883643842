// The paged list, its "Show more" and its reading on.
#include "pos_app/screens/back_office/kit/paged_list.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/themed_button.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// The control Tab reaches before `widget` inside `within`, which a focus on `widget` moves to
// while `widget` is disabled or hidden: left to Qt, it moves on to the next control, which the
// scroll area then scrolls into sight, far from the rows just read.
QWidget* controlBefore(QWidget* widget, QWidget* within)
{
    for (QWidget* before = widget->previousInFocusChain(); before && before != widget;
         before = before->previousInFocusChain())
        if (within->isAncestorOf(before) && before->isVisible() && before->isEnabled() &&
            (before->focusPolicy() & Qt::TabFocus) != 0)
            return before;
    return nullptr;
}

} // namespace

LoadMoreFooter::LoadMoreFooter(std::function<void()> onLoadMore, QWidget* parent) : QWidget(parent)
{
    m_button = themedButton(QStringLiteral("load-more"), AppLocalizations::of(this).loadMore(),
                            ButtonLook::text);
    connect(m_button, &QPushButton::clicked, this, [onLoadMore = std::move(onLoadMore)] {
        if (onLoadMore)
            onLoadMore();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->addStretch(1);
    row->addWidget(m_button);
    row->addStretch(1);
    hide();
}

void LoadMoreFooter::setState(bool hasMore, bool reading)
{
    setVisible(hasMore);
    m_button->setEnabled(!reading);
}

PagedList::PagedList(Providers& providers, QWidget* list, bool hasMore, ReadOn readOn,
                     QWidget* parent)
    : QWidget(parent), m_providers(providers), m_readOn(std::move(readOn)),
      m_more(new LoadMoreFooter(
          [this] { startTask(this, m_providers, read(this, m_pagesShown + 1, {})); })),
      m_hasMore(hasMore)
{
    setObjectName(list->objectName() + QStringLiteral("-pages"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(list);
    column->addWidget(m_more);
    showFooter();
}

void PagedList::readOnTo(int pages, std::function<void()> done)
{
    startTask(this, m_providers, read(this, pages, std::move(done)));
}

QCoro::Task<> PagedList::read(QPointer<PagedList> self, int upTo, std::function<void()> done)
{
    // One read at a time; what waits on this one goes on with what the list shows.
    if (self->m_reading) {
        if (done)
            done();
        co_return;
    }
    self->m_reading = true;
    self->showFooter();
    Providers& providers = self->m_providers;
    // Copied into the frame: the list may be gone when a page arrives.
    const ReadOn readOn = self->m_readOn;
    try {
        const auto api = co_await awaitData(providers, managerApiProvider);
        while (self && self->m_hasMore && self->m_pagesShown < upTo) {
            const AddPage add = co_await readOn(*api, self->m_pagesShown + 1);
            if (!self)
                co_return;
            self->m_hasMore = add();
            ++self->m_pagesShown;
        }
    } catch (...) {
        if (self)
            showAccountingError(self, std::current_exception());
    }
    if (!self)
        co_return;
    self->m_reading = false;
    self->showFooter();
    if (done)
        done();
}

void PagedList::showFooter()
{
    QPushButton* button = m_more->button();
    const bool usable = m_hasMore && !m_reading;
    // The focus on "Show more" waits on the row above it while the button is held or gone, and
    // comes back when the button does.
    if (!usable && button->hasFocus()) {
        m_focusParkedOn = controlBefore(button, this);
        if (m_focusParkedOn)
            m_focusParkedOn->setFocus(Qt::OtherFocusReason);
    }
    m_more->setState(m_hasMore, m_reading);
    if (usable && m_focusParkedOn && m_focusParkedOn->hasFocus())
        button->setFocus(Qt::OtherFocusReason);
    if (usable || !m_hasMore)
        m_focusParkedOn = nullptr;
}

} // namespace pos::app
