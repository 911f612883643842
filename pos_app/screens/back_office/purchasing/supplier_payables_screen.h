// What the business owes its suppliers as the server ages it: the totals, each supplier's part,
// and a payment to any of them.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pos::app {

class ManagerLoaderBase;
class Providers;
class ScreenWrite;

class SupplierPayablesScreen : public QWidget {
    Q_OBJECT
public:
    explicit SupplierPayablesScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QWidget* payables(const Payables& owed);
    QCoro::Task<> pay(Payables::Owed supplier);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
};

} // namespace pos::app
