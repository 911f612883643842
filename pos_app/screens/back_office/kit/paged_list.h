// A back-office list read page by page: the first page arrives with the screen's load, and
// "Show more" reads the next one with the same query and adds its rows under the others, so what
// the person sees and the row they are on stay where they are.
#pragma once

#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/providers.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;

namespace pos::app {

// "Show more" under a paged list ("load-more"): shown only while more pages follow, disabled
// while one is being read, so one press reads one page.
class LoadMoreFooter : public QWidget {
    Q_OBJECT
public:
    explicit LoadMoreFooter(std::function<void()> onLoadMore, QWidget* parent = nullptr);

    void setState(bool hasMore, bool reading);
    QPushButton* button() const { return m_button; }

private:
    QPushButton* m_button;
};

class PagedList : public QWidget {
    Q_OBJECT
public:
    // Adds a page that was read to the list; whether more pages follow.
    using AddPage = std::function<bool()>;
    // Reads page `page` (2 and on); what adds it, run only while the list is shown.
    using ReadOn = std::function<QCoro::Task<AddPage>(const ManagerApi& api, int page)>;

    // `list` stands above the "Show more" footer ("load-more") with the first page drawn in it;
    // the paged list is named after it ("<list>-pages"). A failed page is told in the snack bar
    // and can be asked for again.
    PagedList(Providers& providers, QWidget* list, bool hasMore, ReadOn readOn,
              QWidget* parent = nullptr);

    int pagesShown() const { return m_pagesShown; }
    // Reads on until `pages` pages are shown, the server has no more or a page fails, then
    // runs `done`: a list built again after a write shows as far as the one it replaces.
    void readOnTo(int pages, std::function<void()> done);

private:
    static QCoro::Task<> read(QPointer<PagedList> self, int upTo, std::function<void()> done);
    void showFooter();

    Providers& m_providers;
    ReadOn m_readOn;
    LoadMoreFooter* m_more;
    bool m_hasMore;
    bool m_reading = false;
    int m_pagesShown = 1;
    QPointer<QWidget> m_focusParkedOn;
};

namespace paged {

template <class Record>
using ReadPage = std::function<QCoro::Task<ResultPage<Record>>(const ManagerApi& api, int page)>;
// Draws the records of a page read on after those drawn before.
template <class Record>
using AddRecords = std::function<void(const std::vector<Record>& records)>;
template <class Record>
using RowOf = std::function<RowEntry(const Record& record)>;

template <class Record>
QCoro::Task<PagedList::AddPage> pageToAdd(QCoro::Task<ResultPage<Record>> read,
                                          AddRecords<Record> add)
{
    auto page = std::make_shared<ResultPage<Record>>(co_await std::move(read));
    co_return [page, add = std::move(add)] {
        add(page->items);
        return page->hasMore;
    };
}

template <class Record>
std::vector<RowEntry> entriesOf(const std::vector<Record>& records, const RowOf<Record>& rowOf)
{
    std::vector<RowEntry> entries;
    entries.reserve(records.size());
    for (const Record& record : records)
        entries.push_back(rowOf(record));
    return entries;
}

} // namespace paged

// A list whose first page the caller drew into `list`; each page of `fetchPage` on "Show more"
// is drawn by `add`.
template <class Record>
PagedList* pagedList(Providers& providers, QWidget* list, bool hasMore,
                     paged::ReadPage<Record> fetchPage, paged::AddRecords<Record> add)
{
    return new PagedList(
        providers, list, hasMore,
        [fetchPage = std::move(fetchPage), add = std::move(add)](const ManagerApi& api, int page) {
            return paged::pageToAdd<Record>(fetchPage(api, page), add);
        });
}

// A RowList named `key` of typed records: `first` from the screen's load, then each page of
// `fetchPage` on "Show more", `rowOf` making each record's entry.
template <class Record>
PagedList* pagedRowList(Providers& providers, const QString& key, const ResultPage<Record>& first,
                        paged::ReadPage<Record> fetchPage, paged::RowOf<Record> rowOf,
                        const QString& emptyText)
{
    auto* rows = new RowList(key);
    rows->setRows(paged::entriesOf(first.items, rowOf), emptyText);
    return pagedList<Record>(providers, rows, first.hasMore, std::move(fetchPage),
                             [rows, rowOf](const std::vector<Record>& records) {
                                 rows->appendRows(paged::entriesOf(records, rowOf));
                             });
}

} // namespace pos::app
