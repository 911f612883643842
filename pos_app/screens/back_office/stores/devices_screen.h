// The tills and other devices signed in to the business, with their store and status: a device
// opens its detail, one that is not yet removed can be removed, and a new till can be paired.
#pragma once

#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace pos::app {

class AppLocalizations;
class ManagerLoaderBase;
class ScreenWrite;

// One row per device ("device-<id>", its remove button "revoke-<id>", held while its device is
// removed), revoked ones included, then "device-pairing-code". A device's detail page reloads
// the list when it closes.
class DevicesScreen : public QWidget {
    Q_OBJECT
public:
    explicit DevicesScreen(Providers& providers, QWidget* parent = nullptr);

    // What the rows do.
    struct DeviceActions {
        std::function<void(const TillDevice&)> open;
        std::function<void(const TillDevice&)> revoke;
        std::function<void()> pair;
    };
    // The list of a load. Public for the gallery.
    static QWidget* devicesView(const AppLocalizations& l, const std::vector<TillDevice>& devices,
                                const DeviceActions& actions);

private:
    DeviceActions actions();
    QCoro::Task<> pair();
    void open(const TillDevice& device);
    QCoro::Task<> revoke(TillDevice device);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
    // The pairing codes', apart: a code whose answer was lost keeps its own key.
    ScreenWrite* m_codes;
};

} // namespace pos::app
