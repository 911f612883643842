// A list that reads on from the first page its screen's loader read: "Show more" appends the
// next page, so a list longer than one page is never cut short without a word.
#pragma once

#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/state/json_page.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace pos::app {

class ReadOnList : public QWidget {
    Q_OBJECT
public:
    using ReadPage = std::function<QCoro::Task<JsonPage>(const ManagerApi& api, int page)>;
    // Draws every row read so far into the list, after the first page and each further one.
    using Show = std::function<void(const std::vector<Json>& rows)>;

    // `list` stands above the "Show more" footer ("load-more"); a failed page is told in the
    // snack bar and can be asked again.
    ReadOnList(Providers& providers, QWidget* list, JsonPage first, ReadPage readPage, Show show,
               QWidget* parent = nullptr);

    LoadMoreFooter* footer() const { return m_more; }

private:
    void readOn();
    static QCoro::Task<> read(QPointer<ReadOnList> self, int page);
    void showRead();

    Providers& m_providers;
    ReadPage m_readPage;
    Show m_show;
    LoadMoreFooter* m_more;
    PagesRead<Json> m_pages;
};

} // namespace pos::app
