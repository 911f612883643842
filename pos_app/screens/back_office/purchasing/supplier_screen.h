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

class AppLocalizations;
class ManagerLoaderBase;
class ScreenWrite;
class Providers;

// What an entry of a supplier's account records, by the "type" the server gives it. A type this
// app does not know is `other`: it is still an amount off the account, but named by no kind it
// might not be.
enum class SupplierEntryKind { bill, payment, goodsReturn, other };

SupplierEntryKind supplierEntryKind(const Json& type);

// The word under an entry's number: "Bill", "Payment", "Return", or the neutral "Entry".
QString supplierEntryKindText(SupplierEntryKind kind, const AppLocalizations& l);

// The statement as read: every figure a whole number of minor units.
struct SupplierStatement {
    Json supplier;
    std::int64_t owed = 0;
    struct Entry {
        QString number;
        QString date;
        SupplierEntryKind kind;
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
    QCoro::Task<> pay(std::int64_t owed);
    QCoro::Task<> edit(Json supplier);
    void returnGoods();
    QCoro::Task<> archive();

    Providers& m_providers;
    std::string m_supplierId;
    ManagerLoaderBase* m_loader;
    // The account's steps, held with the whole account while one runs.
    ScreenWrite* m_write;
};

} // namespace pos::app
