// The business's registers (tills): each with its store, receipt prefix and the device that holds
// it; a manager adds one to a store, renames it, changes its prefix and switches it on or off.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

namespace pos::app {

class ManagerLoaderBase;
class ScreenWrite;
class Providers;
struct Place;

// The second line of a register's row: the store's name, " · " and the receipt prefix, both
// possibly empty, then " · " and the holding device's name when a device holds it.
QString registerFacts(const RegisterRow& reg, const std::vector<Place>& places);

class RegistersScreen : public QWidget {
    Q_OBJECT
public:
    explicit RegistersScreen(Providers& providers, QWidget* parent = nullptr);

private:
    struct Loaded;
    QWidget* registerList(const Loaded& loaded);
    QCoro::Task<> add(AllPages<Place> places);
    QCoro::Task<> edit(RegisterRow reg);
    QCoro::Task<> toggle(RegisterRow reg);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
};

} // namespace pos::app
