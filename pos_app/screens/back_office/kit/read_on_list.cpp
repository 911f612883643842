// The list that reads on page by page.
#include "pos_app/screens/back_office/kit/read_on_list.h"

#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/started_task.h"

#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {

ReadOnList::ReadOnList(Providers& providers, QWidget* list, read_on::Start start, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_readOn(std::move(start.readOn)),
      m_more(new LoadMoreFooter([this] { readOn(); })), m_hasMore(start.hasMore)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(list);
    column->addWidget(m_more);
    m_more->setState(m_hasMore, false);
}

void ReadOnList::readOn()
{
    // The footer is set to reading before the task starts, and read() sets it back. `m_pagesRead`
    // starts at 1 for the page already drawn, so the first press asks for page 2.
    m_more->setState(m_hasMore, true);
    startTask(this, m_providers, read(this, m_pagesRead + 1));
}

// Static, with a QPointer in place of `this`: the list may be destroyed during either wait, so
// `self` is tested after them before it is used.
QCoro::Task<> ReadOnList::read(QPointer<ReadOnList> self, int page)
{
    // Both are taken while `self` is known to be there. The copy of the callable also keeps its
    // captures alive while its page is being read, even if the list goes.
    Providers& providers = self->m_providers;
    const read_on::ReadOn readOn = self->m_readOn;
    try {
        const auto api = co_await awaitData(providers, managerApiProvider);
        const read_on::Keep keep = co_await readOn(*api, page);
        if (!self)
            co_return;
        // keep() appends and draws the page, so it runs only after the test above. The page number
        // moves on after it, so a failed read of page 3 leaves 2 here and the next press asks for
        // page 3 again.
        self->m_hasMore = keep();
        self->m_pagesRead = page;
    } catch (...) {
        if (!self)
            co_return;
        showAccountingError(self, std::current_exception());
    }
    // Reached after success and failure alike; after a failed read `m_hasMore` is unchanged, so
    // the footer offers the page again.
    self->m_more->setState(self->m_hasMore, false);
}

} // namespace pos::app
