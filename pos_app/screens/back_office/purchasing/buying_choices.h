// The suppliers and places a purchase order or a return is made out to.
#pragma once

#include "pos_app/state/manager_session_notifier.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <utility>
#include <vector>

namespace pos::app {

class ManagerLoaderBase;

class Providers;

// Every page read of each: a list cut short says so under its drop-down.
struct BuyingChoices {
    AllPages<NamedEntry> suppliers;
    AllPages<Place> places;
};

// Every supplier, then every place the server lists, each in the server's order.
QCoro::Task<BuyingChoices> loadBuyingChoices(const ManagerApi& api);

// A loader of the choices that loads once, showing the form `build` makes of them in a
// scrolling page.
ManagerLoaderBase* buyingChoicesLoader(Providers& providers,
                                       std::function<QWidget*(const BuyingChoices&)> build);

// The entries of a drop-down: (name, id).
std::vector<std::pair<QString, QString>> supplierEntries(const BuyingChoices& choices);
std::vector<std::pair<QString, QString>> placeEntries(const BuyingChoices& choices);

} // namespace pos::app
