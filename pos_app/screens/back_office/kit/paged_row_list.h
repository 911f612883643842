// A back-office list read page by page: the first page arrives with the screen's load, and
// "Show more" reads the next one with the same query onto the list.
#pragma once

#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/state/json_page.h"
#include "pos_app/state/manager_session_notifier.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace pos::app {

class Providers;

// GET `path` with `query` and "page" = `page` (none for the first page, as the server's default).
QCoro::Task<JsonPage> readPage(const ManagerApi& api, QString path, ApiTexts query, int page = 1);

class PagedRowList : public QWidget {
    Q_OBJECT
public:
    using RowOf = std::function<RowEntry(const Json& row)>;

    // The list is a RowList named `key`; `rowOf` makes each row's entry, again whenever the
    // list grows. A failed page is told in the snack bar and can be asked for again.
    PagedRowList(Providers& providers, const QString& key, QString path, ApiTexts query,
                 JsonPage firstPage, RowOf rowOf, QString emptyText, QWidget* parent = nullptr);

    const std::vector<Json>& rows() const { return m_pages.items(); }
    // Each later page's rows pass `check` before they join the list; what it throws fails that
    // page as a failed read does. The first page is the screen's load's to check.
    using RowsCheck = std::function<std::vector<Json>(std::vector<Json> rows)>;
    void checkLaterPages(RowsCheck check) { m_checkPage = std::move(check); }

private:
    QCoro::Task<> loadMore();
    void showRows();

    Providers& m_providers;
    QString m_path;
    ApiTexts m_query;
    RowOf m_rowOf;
    RowsCheck m_checkPage;
    QString m_emptyText;
    PagesRead<Json> m_pages;
    RowList* m_list;
    LoadMoreFooter* m_footer;
};

} // namespace pos::app
