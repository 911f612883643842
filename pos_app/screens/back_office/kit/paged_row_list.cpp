// The paged list and its pages.
#include "pos_app/screens/back_office/kit/paged_row_list.h"

#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/detached_task.h"

#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {
namespace {

PagedRowList::EntryPage jsonEntries(const JsonPage& page, const PagedRowList::RowOf& rowOf)
{
    PagedRowList::EntryPage entries{{}, page.hasMore};
    for (const Json& row : page.items)
        entries.items.push_back(rowOf(row));
    return entries;
}

QCoro::Task<PagedRowList::EntryPage> jsonEntriesRead(QCoro::Task<JsonPage> read,
                                                     PagedRowList::RowOf rowOf)
{
    co_return jsonEntries(co_await std::move(read), rowOf);
}

} // namespace

QCoro::Task<JsonPage> readPage(const ManagerApi& api, QString path, ApiTexts query, int page)
{
    if (page > 1)
        query.append({QStringLiteral("page"), QString::number(page)});
    const Json answer = co_await api.getJson(std::move(path), std::move(query));
    co_return jsonPageOf(answer);
}

PagedRowList::PagedRowList(Providers& providers, const QString& key, EntryPage first, ReadOn readOn,
                           QString emptyText, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_readOn(std::move(readOn)),
      m_emptyText(std::move(emptyText)), m_list(new RowList(key))
{
    m_footer = new LoadMoreFooter([this] { startDetached(loadMore()); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_list);
    column->addWidget(m_footer);
    m_pages.add(std::move(first));
    showRows();
}

PagedRowList::PagedRowList(Providers& providers, const QString& key, QString path, ApiTexts query,
                           JsonPage firstPage, RowOf rowOf, QString emptyText, QWidget* parent)
    : PagedRowList(
          providers, key, jsonEntries(firstPage, rowOf),
          [path = std::move(path), query = std::move(query), rowOf](const ManagerApi& api,
                                                                    int page) {
              return jsonEntriesRead(readPage(api, path, query, page), rowOf);
          },
          std::move(emptyText), parent)
{
}

QCoro::Task<> PagedRowList::loadMore()
{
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
    showRows();
}

void PagedRowList::showRows()
{
    m_list->setRows(m_pages.items(), m_emptyText);
    m_footer->setState(m_pages.hasMore(), false);
}

} // namespace pos::app
