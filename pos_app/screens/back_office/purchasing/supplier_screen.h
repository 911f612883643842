// One supplier's account: contact, what is owed and the statement of bills and payments, with
// pay, edit, return goods and archive.
#pragma once

#include "pos_app/state/manager_session_notifier.h"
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

// The statement as read: every figure a whole number of minor units.
struct SupplierStatement {
    Json supplier;
    std::int64_t owed = 0;
    struct Entry {
        QString number;
        QString date;
        bool bill;
        std::int64_t amount; // debit plus credit
        std::int64_t balance;
    };
    std::vector<Entry> entries; // in the server's order
};

// The "data" of a statement answer; a figure that does not read, a "supplier" that is no
// object or "entries" that are no list fail it.
SupplierStatement statementOf(const Json& answer);

// "+" for a bill, "−" for anything else, the amount, " → " and the balance after it.
QString statementFigures(const SupplierStatement::Entry& entry);

class SupplierScreen : public QWidget {
    Q_OBJECT
public:
    SupplierScreen(Providers& providers, QString supplierId, QWidget* parent = nullptr);

private:
    QWidget* account(const SupplierStatement& statement);
    QWidget* actions(const SupplierStatement& statement);
    QCoro::Task<> pay(std::int64_t owed, QWidget* trigger);
    QCoro::Task<> edit(Json supplier, QWidget* trigger);
    void returnGoods();
    QCoro::Task<> archive(QWidget* trigger);

    Providers& m_providers;
    std::string m_supplierId;
    ManagerLoaderBase* m_loader;
};

} // namespace pos::app
