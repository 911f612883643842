// One supplier's account: contact, what is owed and the statement of bills and payments, with
// pay, edit, return goods and archive.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pos::app {

class AppLocalizations;
class ManagerLoaderBase;
class ScreenWrite;
class Providers;

// The word under an entry's number: "Bill", "Payment", "Return", or the neutral "Entry".
QString supplierEntryKindText(SupplierEntryKind kind, const AppLocalizations& l);

// "+" for a bill, "−" for anything else, the amount, " → " and the balance after it.
QString statementFigures(const SupplierStatement::Entry& entry);

class SupplierScreen : public QWidget {
    Q_OBJECT
public:
    SupplierScreen(Providers& providers, QString supplierId, QWidget* parent = nullptr);

private:
    QWidget* account(const SupplierStatement& statement);
    QWidget* actions(const SupplierStatement& statement);
    QCoro::Task<> pay(std::int64_t owed);
    QCoro::Task<> edit(Supplier supplier);
    void returnGoods();
    QCoro::Task<> archive();

    Providers& m_providers;
    std::string m_supplierId;
    ManagerLoaderBase* m_loader;
    // The account's steps, held with the whole account while one runs.
    ScreenWrite* m_write;
};

} // namespace pos::app
