// Which products the online store shows: a switch per product publishes or hides it, and a
// photo can be sent for each.
#pragma once

#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QLineEdit;

namespace pos::app {

class AppLocalizations;
class ManagerLoaderBase;
class ScreenWrite;

// What a catalogue line asks of its screen.
struct CatalogLineActions {
    std::function<void(const OnlineProduct& product)> publish;
    std::function<void(const OnlineProduct& product)> photo;
};

class OnlineCatalogScreen : public QWidget {
    Q_OBJECT
public:
    explicit OnlineCatalogScreen(Providers& providers, QWidget* parent = nullptr);

    // The first page of products with "Show more" under it. Public for the gallery.
    static QWidget* catalogView(Providers& providers, const AppLocalizations& l,
                                ResultPage<OnlineProduct> first, const QString& search,
                                CatalogLineActions actions);

private:
    void search();
    QCoro::Task<> publish(OnlineProduct product);
    QCoro::Task<> photo(OnlineProduct product);

    Providers& m_providers;
    QLineEdit* m_search;
    // The search sent, trimmed; shared with the loader, which reads it at each load.
    std::shared_ptr<QString> m_searched = std::make_shared<QString>();
    ManagerLoaderBase* m_loader;
    // Every line's switch and photo button held while one of them writes.
    ScreenWrite* m_write;
};

} // namespace pos::app
