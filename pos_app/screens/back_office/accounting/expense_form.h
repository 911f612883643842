// The form of a new expense over its loaded choices: date, expense account, amount, tax, paid
// from a cash or bank account or owed to a supplier, supplier, payee and reference. It holds
// what was typed and gives the expense it makes; it sends nothing itself.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pos::app {

class ChoiceTile;
class DateField;

struct ExpenseChoices {
    std::vector<LedgerAccount> accounts;
    AllPages<NamedEntry> taxes;
    AllPages<NamedEntry> suppliers;

    // Active expense accounts, and active current, fixed and tax assets.
    std::vector<LedgerAccount> expenseAccounts() const;
    // Active cash and bank accounts.
    std::vector<LedgerAccount> payingAccounts() const;
};

// The accounts, then the taxes, then the suppliers, one after the other.
QCoro::Task<ExpenseChoices> loadExpenseChoices(const ManagerApi& api);

class ExpenseForm : public QWidget {
    Q_OBJECT
public:
    // "expense-save" runs `onSave` with itself as the trigger.
    ExpenseForm(const ExpenseChoices& choices, const QString& today,
                std::function<void(QWidget* trigger)> onSave, QWidget* parent = nullptr);

    // The expense typed; none when the amount does not read as at least one minor unit or no
    // expense account is chosen.
    std::optional<accounting_api::NewExpense> expense() const;
    // Whether any value differs from what the form was shown with.
    bool holdsTyped() const { return values() != m_shown; }

private:
    // Every value the person can change, in the fields' order.
    QStringList values() const;
    // Shows the tax-included switch only with a tax, and the paying account only while the
    // expense is paid now; a hidden choice keeps its value.
    void showDependents();

    DateField* m_date;
    QComboBox* m_account;
    QLineEdit* m_amount;
    QComboBox* m_tax;
    ChoiceTile* m_taxIncluded;
    ChoiceTile* m_owed;
    QWidget* m_paidFromRow;
    QComboBox* m_paidFrom;
    QComboBox* m_supplier;
    QLineEdit* m_payee;
    QLineEdit* m_reference;
    QPushButton* m_save;
    QStringList m_shown;
};

} // namespace pos::app
