// The back-office module "catalog-lists": the categories, brands, units and taxes that products
// refer to, one tab each, every entry added, renamed and deleted on the server.
#pragma once

#include "pos_app/screens/back_office/catalog/catalog_list_kind.h"
#include "pos_app/state/providers.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QTabWidget;

namespace pos::app {

class ManagerApi;

class CatalogListsScreen : public QWidget {
    Q_OBJECT
public:
    // The rows of one list; by default every page of its endpoint.
    using ListLoad =
        std::function<QCoro::Task<std::vector<Json>>(const ManagerApi& api, CatalogList list)>;

    explicit CatalogListsScreen(Providers& providers, QWidget* parent = nullptr);
    // With the rows from `load`, as the gallery shows the screen without a server.
    CatalogListsScreen(Providers& providers, ListLoad load, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }

private:
    // Every tab anew under a new reload key ("<list>-<key>"): after a write, all four load again.
    void loadAll();
    QWidget* listView(CatalogList list, const std::vector<Json>& rows);
    // The trigger is held by a QPointer: another write's reload may delete it while a dialog
    // is open.
    QCoro::Task<> edit(CatalogList list, std::optional<Json> row, QPointer<QWidget> trigger);
    QCoro::Task<> remove(CatalogList list, Json row, QPointer<QWidget> trigger);

    Providers& m_providers;
    ListLoad m_load;
    QTabWidget* m_tabs;
    int m_reloadKey = 0;
};

} // namespace pos::app
