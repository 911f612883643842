// The new expense's form: fields over the loaded choices, what is offered depending on how it
// was paid; it reads back the typed expense and sends nothing itself.
#include "pos_app/screens/back_office/accounting/expense_form.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/date_field.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/ui/choice_tile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// The key becomes the object name through QLatin1String, so it has to be plain Latin-1 text. The
// box has no parent here; the form's layout takes it over later.
QComboBox* choiceBox(const char* key, const QString& label)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(key));
    box->setAccessibleName(label);
    return box;
}

QLineEdit* textField(const char* key, const QString& label)
{
    auto* field = new QLineEdit;
    field->setObjectName(QLatin1String(key));
    field->setAccessibleName(label);
    return field;
}

// The click handler flips the checked state itself, and the form follows the state through
// toggled, so a change made by code and one made by a click take the same path.
ChoiceTile* switchTile(const char* key, const QString& label, bool on)
{
    auto* tile = new ChoiceTile(ChoiceTile::Mark::toggle, {});
    tile->setObjectName(QLatin1String(key));
    tile->setTexts(label);
    tile->setChecked(on);
    QObject::connect(tile, &QAbstractButton::clicked, tile,
                     [tile] { tile->setChecked(!tile->isChecked()); });
    return tile;
}

// The chosen entry's id; none for an entry that stands for none, or nothing chosen.
std::optional<std::string> chosenId(const QComboBox* box)
{
    const QVariant id = box->currentData();
    // An entry added without data has an invalid QVariant, which is how "no tax" and "no supplier"
    // turn into no id; an index of -1, as the account box starts with, gives none too.
    if (box->currentIndex() < 0 || !id.isValid())
        return std::nullopt;
    return id.toString().toStdString();
}

} // namespace

// Hands back copies in the order the accounts were loaded, so the result does not depend on the
// choices staying alive.
std::vector<LedgerAccount> ExpenseChoices::expenseAccounts() const
{
    std::vector<LedgerAccount> found;
    for (const LedgerAccount& account : accounts)
        if (account.active && account.takesExpenses())
            found.push_back(account);
    return found;
}

// Keeps the loaded order, which decides the account the form preselects: the first one found here.
std::vector<LedgerAccount> ExpenseChoices::payingAccounts() const
{
    std::vector<LedgerAccount> found;
    for (const LedgerAccount& account : accounts)
        if (account.active && account.isMoney())
            found.push_back(account);
    return found;
}

// Each read starts only when the one before it has answered, and one that throws ends the load
// there, so the caller gets all three lists or none. The api is held by reference across the waits
// and must outlive the task.
QCoro::Task<ExpenseChoices> loadExpenseChoices(const ManagerApi& api)
{
    ExpenseChoices choices;
    choices.accounts = co_await ledger_api::accounts(api);
    choices.taxes = co_await catalogue_api::namedEntries(api, CatalogueList::taxes);
    choices.suppliers = co_await purchasing_api::supplierChoices(api);
    co_return choices;
}

ExpenseForm::ExpenseForm(const ExpenseChoices& choices, const QString& today,
                         std::function<void(QWidget* trigger)> onSave, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("expense-form"));
    const AppLocalizations l = AppLocalizations::of(this);
    m_date = new DateField(l.accDate(), today);
    m_date->setObjectName(QStringLiteral("expense-date"));

    m_account = choiceBox("expense-account", l.accExpenseAccount());
    for (const LedgerAccount& account : choices.expenseAccounts())
        m_account->addItem(QString::fromStdString(account.code + " " + account.name),
                           QString::fromStdString(account.id));
    // A combo box selects its first entry as soon as one is added. Clearing that makes the person
    // choose the account, since expense() gives nothing while the index is -1.
    m_account->setCurrentIndex(-1);

    m_amount = textField("expense-amount", l.accAmount());
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    m_tax = choiceBox("expense-tax", l.accTax());
    // Added without an id and kept at index 0: chosenId() reads it as no tax, and showDependents()
    // takes any index above 0 for a real tax.
    m_tax->addItem(l.accNoTax());
    for (const NamedEntry& tax : choices.taxes.items)
        m_tax->addItem(QString::fromStdString(tax.name), QString::fromStdString(tax.id));
    m_taxIncluded = switchTile("expense-tax-included", l.accTaxIncluded(), true);
    m_owed = switchTile("expense-owed", l.accOwedToSupplier(), false);

    // The first paying account is chosen at once, so one is always sent while there is one.
    m_paidFrom = choiceBox("expense-paid-from", l.accPaidFrom());
    for (const LedgerAccount& account : choices.payingAccounts())
        m_paidFrom->addItem(QString::fromStdString(account.name),
                            QString::fromStdString(account.id));
    m_paidFromRow = captioned(l.accPaidFrom(), m_paidFrom);

    m_supplier = choiceBox("expense-supplier", l.accSupplier());
    // The entry without an id comes first and is selected from the start, so an expense has no
    // supplier unless one is picked.
    m_supplier->addItem(l.accNone());
    for (const NamedEntry& supplier : choices.suppliers.items)
        m_supplier->addItem(QString::fromStdString(supplier.name),
                            QString::fromStdString(supplier.id));
    m_payee = textField("expense-payee", l.accPaidTo());
    m_reference = textField("expense-reference", l.accReference());

    m_save = themedButton(QStringLiteral("expense-save"), l.accSave(), ButtonLook::filled);
    // The callback is moved into the connection, which keeps it as long as the button and the form
    // exist. The constructor's own parameter must not be used after this.
    connect(m_save, &QPushButton::clicked, this,
            [this, onSave = std::move(onSave)] { onSave(m_save); });
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(m_save);
    saveRow->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(captioned(l.accDate(), m_date));
    column->addWidget(captioned(l.accExpenseAccount(), m_account));
    column->addWidget(captioned(l.accAmount(), m_amount));
    column->addWidget(captioned(l.accTax(), withCutShortNote(m_tax, choices.taxes)));
    column->addWidget(m_taxIncluded);
    column->addWidget(m_owed);
    column->addWidget(m_paidFromRow);
    column->addWidget(captioned(l.accSupplier(), withCutShortNote(m_supplier, choices.suppliers)));
    column->addWidget(captioned(l.accPaidTo(), m_payee));
    column->addWidget(captioned(l.accReference(), m_reference));
    column->addSpacing(16);
    column->addLayout(saveRow);
    column->addStretch(1);

    // Connected only after the boxes and switches have their starting values, so filling them does
    // not run showDependents() while some of the widgets it touches do not exist yet.
    connect(m_tax, &QComboBox::currentIndexChanged, this, [this] { showDependents(); });
    connect(m_owed, &QAbstractButton::toggled, this, [this] { showDependents(); });
    // The signals report only later changes, so the starting state is set by hand: no tax hides
    // the tax switch, and not owed shows the paying account. It comes after the layout has given
    // the widgets a parent, because showing a widget without one would open it as a window.
    showDependents();
    setFocusProxy(m_date);
    // Taken last, once every default is in place, so that the preselected paying account and the
    // tax switch that starts on do not count as typed.
    m_shown = values();
}

void ExpenseForm::showDependents()
{
    // Index 0 is the entry for no tax, so the switch is hidden at 0 and shown from 1 on. Hiding
    // leaves its checked state alone, and expense() still reads it.
    m_taxIncluded->setVisible(m_tax->currentIndex() > 0);
    m_paidFromRow->setVisible(!m_owed->isChecked());
}

// A snapshot that is only ever compared with another one, position by position, so a new field has
// to be added here or holdsTyped() will miss its changes. Boxes are compared by index, which works
// because their entries do not change after the constructor.
QStringList ExpenseForm::values() const
{
    const auto switched = [](const ChoiceTile* tile) {
        return tile->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    QStringList values{m_date->value(),     m_amount->text(),        m_payee->text(),
                       m_reference->text(), switched(m_taxIncluded), switched(m_owed)};
    for (const QComboBox* box : {m_account, m_tax, m_paidFrom, m_supplier})
        values << QString::number(box->currentIndex());
    return values;
}

std::optional<accounting_api::NewExpense> ExpenseForm::expense() const
{
    const auto amount = typedMoney(m_amount->text());
    const auto account = chosenId(m_account);
    // The amount counts in minor units: one that reads as 0 or less is refused, 1 is the smallest
    // accepted. The dereference is reached only when the text could be read at all.
    if (!amount || *amount < 1 || !account)
        return std::nullopt;
    // An owed expense drops the paying account here, although the hidden box still has one
    // selected; switching owed off again brings the same choice back. With no paying accounts
    // loaded the box is empty and none is sent either.
    return accounting_api::NewExpense{
        .date = m_date->value().toStdString(),
        .accountId = *account,
        .amount = *amount,
        .taxId = chosenId(m_tax),
        .taxInclusive = m_taxIncluded->isChecked(),
        .paidFromAccountId = m_owed->isChecked() ? std::nullopt : chosenId(m_paidFrom),
        .supplierId = chosenId(m_supplier),
        .payee = m_payee->text().toStdString(),
        .reference = m_reference->text().toStdString(),
    };
}

} // namespace pos::app
