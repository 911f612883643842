// What the business owes its suppliers as the server ages it: the totals, each supplier's part,
// and a payment to any of them.
#pragma once

#include "pos_core/json.h"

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

struct Payables {
    struct Owed {
        std::string supplierId;
        QString name;
        std::int64_t total;
        std::int64_t notDue;
    };
    Owed totals;
    std::vector<Owed> suppliers;
};

// The "data" of the ageing answer; totals or a supplier without both figures fail it.
Payables payablesOf(const Json& answer);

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
