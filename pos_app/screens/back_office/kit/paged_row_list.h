// A back-office list read page by page: the first page arrives with the screen's load, and
// "Show more" reads the next one with the same query onto the list.
#pragma once

#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/manager_session_notifier.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace pos::app {

class Providers;

class PagedRowList : public QWidget {
    Q_OBJECT
public:
    // The entries of one page's rows, and whether more pages follow.
    struct EntryPage {
        std::vector<RowEntry> items;
        bool hasMore = false;
    };
    // Reads page `page` (2 and on) and makes its rows' entries.
    using ReadOn = std::function<QCoro::Task<EntryPage>(const ManagerApi& api, int page)>;

    // The list is a RowList named `key`, starting with `first`. A failed page is told in the
    // snack bar and can be asked for again.
    PagedRowList(Providers& providers, const QString& key, EntryPage first, ReadOn readOn,
                 QString emptyText, QWidget* parent = nullptr);

private:
    QCoro::Task<> loadMore();
    void showRows();

    Providers& m_providers;
    ReadOn m_readOn;
    QString m_emptyText;
    PagesRead<RowEntry> m_pages;
    RowList* m_list;
    LoadMoreFooter* m_footer;
};

namespace paged_rows {

template <class Record>
using ReadPage = std::function<QCoro::Task<ResultPage<Record>>(const ManagerApi& api, int page)>;
template <class Record>
using RowOf = std::function<RowEntry(const Record& record)>;

template <class Record>
PagedRowList::EntryPage entriesOf(const ResultPage<Record>& page, const RowOf<Record>& rowOf)
{
    PagedRowList::EntryPage entries{{}, page.hasMore};
    entries.items.reserve(page.items.size());
    for (const Record& record : page.items)
        entries.items.push_back(rowOf(record));
    return entries;
}

template <class Record>
QCoro::Task<PagedRowList::EntryPage> entriesRead(QCoro::Task<ResultPage<Record>> read,
                                                 RowOf<Record> rowOf)
{
    co_return entriesOf(co_await std::move(read), rowOf);
}

} // namespace paged_rows

// A list of typed records read page by page: `first` from the screen's load, then each page of
// `fetchPage` on "Show more", `rowOf` making each record's entry.
template <class Record>
PagedRowList* pagedRecordList(Providers& providers, const QString& key,
                              const ResultPage<Record>& first,
                              paged_rows::ReadPage<Record> fetchPage,
                              paged_rows::RowOf<Record> rowOf, QString emptyText)
{
    return new PagedRowList(
        providers, key, paged_rows::entriesOf(first, rowOf),
        [fetchPage = std::move(fetchPage), rowOf](const ManagerApi& api, int page) {
            return paged_rows::entriesRead(fetchPage(api, page), rowOf);
        },
        std::move(emptyText));
}

} // namespace pos::app
