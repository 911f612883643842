// A list that reads on from the first page its screen's loader read: "Show more" appends the
// next page, so a list longer than one page is never cut short without a word.
#pragma once

#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace pos::app {

namespace read_on {

// Keeps a page that was read and draws every row kept; whether more pages follow.
using Keep = std::function<bool()>;
// Reads page `page` (2 and on); what keeps it, run only while the list is shown.
using ReadOn = std::function<QCoro::Task<Keep>(const ManagerApi& api, int page)>;

// The first page drawn, and how the list reads on from it.
struct Start {
    bool hasMore = false;
    ReadOn readOn;
};

template <class Page>
using ReadPage = std::function<QCoro::Task<Page>(const ManagerApi& api, int page)>;
template <class Record>
using Show = std::function<void(const std::vector<Record>& rows)>;

// The records read so far and how they are drawn.
template <class Record>
struct Kept {
    PagesRead<Record> pages;
    Show<Record> show;
};

template <class Record, class Page>
QCoro::Task<Keep> pageToKeep(QCoro::Task<Page> read, std::shared_ptr<Kept<Record>> kept)
{
    auto page = std::make_shared<Page>(co_await std::move(read));
    co_return [kept, page] {
        kept->pages.add(std::move(*page));
        kept->show(kept->pages.items());
        return kept->pages.hasMore();
    };
}

// `first` drawn by `show` at once; each further page of `fetchPage` drawn with every row before
// it.
template <class Record, class Page>
Start start(Page first, ReadPage<Page> fetchPage, Show<Record> show)
{
    auto kept = std::make_shared<Kept<Record>>();
    kept->show = std::move(show);
    kept->pages.add(std::move(first));
    kept->show(kept->pages.items());
    return {kept->pages.hasMore(),
            [kept, fetchPage = std::move(fetchPage)](const ManagerApi& api, int page) {
                return pageToKeep<Record, Page>(fetchPage(api, page), kept);
            }};
}

} // namespace read_on

class ReadOnList : public QWidget {
    Q_OBJECT
public:
    // `list` stands above the "Show more" footer ("load-more"), with the first page drawn in
    // it; a failed page is told in the snack bar and can be asked again.
    ReadOnList(Providers& providers, QWidget* list, read_on::Start start,
               QWidget* parent = nullptr);

    LoadMoreFooter* footer() const { return m_more; }

private:
    void readOn();
    static QCoro::Task<> read(QPointer<ReadOnList> self, int page);

    Providers& m_providers;
    read_on::ReadOn m_readOn;
    LoadMoreFooter* m_more;
    bool m_hasMore;
    int m_pagesRead = 1;
};

// The list of typed records read page by page.
template <class Record>
ReadOnList* readOnList(Providers& providers, QWidget* list, ResultPage<Record> first,
                       read_on::ReadPage<ResultPage<Record>> fetchPage, read_on::Show<Record> show)
{
    return new ReadOnList(
        providers, list,
        read_on::start<Record>(std::move(first), std::move(fetchPage), std::move(show)));
}

} // namespace pos::app
