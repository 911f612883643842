// The business's stores, the closed ones marked, and a new store for an owner.
#pragma once

#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

class QToolButton;

namespace pos::app {

class AppLocalizations;
class ManagerLoaderBase;
class ScreenWrite;

// Lists the locations of type "store" ("store-<id>"); "stores-add", held while its store is
// added, shows only while the signed-in user is the owner.
class StoresScreen : public QWidget {
    Q_OBJECT
public:
    explicit StoresScreen(Providers& providers, QWidget* parent = nullptr);

    // The list of a load. Public for the gallery.
    static QWidget* storesView(const AppLocalizations& l, const std::vector<Place>& places);

    // The fewest characters a store's name has, blanks around it not counted.
    static constexpr int shortestName = 2;

private:
    void followSession();
    QCoro::Task<> add();

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
    QToolButton* m_add;
    ScreenWrite* m_write;
    Subscription m_session;
};

} // namespace pos::app
