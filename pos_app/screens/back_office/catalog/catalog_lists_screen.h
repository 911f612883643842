// The back-office module "catalog-lists": the categories, brands, units and taxes that products
// refer to, one tab each, every entry added, renamed and deleted on the server.
#pragma once

#include "pos_app/screens/back_office/catalog/catalog_list_kind.h"
#include "pos_app/screens/back_office/kit/kept_place.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QTabWidget;

namespace pos::app {

class ManagerApi;
class ManagerLoaderBase;
class ScreenWrite;

class CatalogListsScreen : public QWidget {
    Q_OBJECT
public:
    // The rows of one list; by default every page of its endpoint.
    using ListLoad = std::function<QCoro::Task<AllPages<CatalogueEntry>>(const ManagerApi& api,
                                                                         CatalogueList list)>;

    explicit CatalogListsScreen(Providers& providers, QWidget* parent = nullptr);
    // With the rows from `load`, as the gallery shows the screen without a server.
    CatalogListsScreen(Providers& providers, ListLoad load, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }

private:
    // Every tab anew under a new reload key ("<list>-<key>"): after a write, all four load again.
    void loadAll();
    // Where each tab's list stands, to be kept by the lists that replace them.
    std::vector<std::optional<KeptPlace>> placesShown() const;
    // The control that had the focus at the press gets it back in the lists loaded anew.
    void focusAgain();
    // The loader of the tab shown, whose load a write's hold waits for.
    ManagerLoaderBase* shownLoader() const;
    QWidget* listView(CatalogueList list, const AllPages<CatalogueEntry>& entries);
    // A new entry when `entry` is none.
    QCoro::Task<> edit(CatalogueList list, std::optional<CatalogueEntry> entry);
    QCoro::Task<> remove(CatalogueList list, CatalogueEntry entry);

    Providers& m_providers;
    ListLoad m_load;
    QTabWidget* m_tabs;
    ScreenWrite* m_write;
    // Taken at a write's press.
    std::vector<std::optional<KeptPlace>> m_placesAtPress;
    QString m_focusAtPress;
    int m_reloadKey = 0;
};

} // namespace pos::app
