// The paged list and its pages.
#include "pos_app/screens/back_office/kit/paged_row_list.h"

#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/started_task.h"

#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {
// Shows the pages read so far as one row list over a footer button. The constructor puts the first
// page into m_pages and draws it; a press on the footer starts loadMore, which reads the next
// page, adds it and has showRows draw the whole collection again.
PagedRowList::PagedRowList(Providers& providers, const QString& key, EntryPage first, ReadOn readOn,
                           QString emptyText, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_readOn(std::move(readOn)),
      m_emptyText(std::move(emptyText)), m_list(new RowList(key))
{
    m_footer = new LoadMoreFooter([this] { startTask(this, m_providers, loadMore()); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_list);
    column->addWidget(m_footer);
    m_pages.add(std::move(first));
    showRows();
}

QCoro::Task<> PagedRowList::loadMore()
{
    // The widget can be destroyed during either co_await, so self is tested after each before a
    // member is touched.
    const QPointer<PagedRowList> self(this);
    m_footer->setState(true, true);
    std::exception_ptr failure;
    try {
        const auto api = co_await awaitData(m_providers, managerApiProvider);
        if (!self)
            co_return;
        EntryPage page = co_await m_readOn(*api, m_pages.nextPage());
        if (!self)
            co_return;
        m_pages.add(std::move(page));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        showAccountingError(this, failure);
    // Runs after a failure too, since it also releases the button that was disabled for the read.
    showRows();
}

void PagedRowList::showRows()
{
    m_list->setRows(m_pages.items(), m_emptyText);
    m_footer->setState(m_pages.hasMore(), false);
}

} // namespace pos::app
