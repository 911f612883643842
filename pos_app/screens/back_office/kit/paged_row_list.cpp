// The paged list and its pages.
#include "pos_app/screens/back_office/kit/paged_row_list.h"

#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/detached_task.h"

#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {

QCoro::Task<JsonPage> readPage(const ManagerApi& api, QString path, ApiTexts query, int page)
{
    if (page > 1)
        query.append({QStringLiteral("page"), QString::number(page)});
    const Json answer = co_await api.getJson(std::move(path), std::move(query));
    co_return jsonPageOf(answer);
}

PagedRowList::PagedRowList(Providers& providers, const QString& key, QString path, ApiTexts query,
                           JsonPage firstPage, RowOf rowOf, QString emptyText, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_path(std::move(path)), m_query(std::move(query)),
      m_rowOf(std::move(rowOf)), m_emptyText(std::move(emptyText)), m_list(new RowList(key))
{
    m_footer = new LoadMoreFooter([this] { startDetached(loadMore()); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_list);
    column->addWidget(m_footer);
    m_pages.add(std::move(firstPage));
    showRows();
}

QCoro::Task<> PagedRowList::loadMore()
{
    const QPointer<PagedRowList> self(this);
    m_footer->setState(true, true);
    std::exception_ptr failure;
    try {
        const auto api = co_await awaitData(m_providers, managerApiProvider);
        JsonPage page = co_await readPage(*api, m_path, m_query, m_pages.nextPage());
        if (!self)
            co_return;
        if (m_checkPage)
            page.items = m_checkPage(std::move(page.items));
        m_pages.add(std::move(page));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        showAccountingError(this, failure);
    showRows();
}

void PagedRowList::showRows()
{
    std::vector<RowEntry> entries;
    entries.reserve(m_pages.items().size());
    for (const Json& row : m_pages.items())
        entries.push_back(m_rowOf(row));
    m_list->setRows(entries, m_emptyText);
    m_footer->setState(m_pages.hasMore(), false);
}

} // namespace pos::app
