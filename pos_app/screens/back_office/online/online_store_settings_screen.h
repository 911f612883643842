// The online store of each location: whether one is set up, published or hidden, and where it
// is found; a location opens the form of its store.
#pragma once

#include "pos_app/state/providers.h"
#include "pos_app/state/back_office_clients.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

namespace pos::app {

class AppLocalizations;
class ManagerLoaderBase;

class OnlineStoreSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit OnlineStoreSettingsScreen(Providers& providers, QWidget* parent = nullptr);

    // One row per location of the answer; `edit` runs with a row. Public for the gallery.
    static QWidget* storesView(const AppLocalizations& l, const std::vector<OnlineStoreRow>& rows,
                               const std::function<void(const OnlineStoreRow&)>& edit);

private:
    QCoro::Task<> edit(OnlineStoreRow row);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
};

} // namespace pos::app
