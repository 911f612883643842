// The bank reconciliations the server holds, in progress or completed, and the start of a new
// one on a cash or bank account.
#pragma once

#include "pos_app/screens/back_office/ledger/ledger_page.h"
#include "pos_app/state/back_office_clients.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QPushButton;

namespace pos::app {

class AppLocalizations;
class ManagerLoaderBase;
class Providers;
class ScreenWrite;

// The list's load: the reconciliations, then the active cash and bank accounts.
struct ReconciliationList {
    std::vector<ReconciliationSummary> reconciliations;
    std::vector<LedgerAccount> moneyAccounts;
};

// The reconciliations ("reconciliations"), rows "reconciliation-<id>" that `onOpen` opens.
QWidget* reconciliationsView(const AppLocalizations& l,
                             const std::vector<ReconciliationSummary>& reconciliations,
                             std::function<void(const QString& id)> onOpen);

class ReconciliationsScreen : public LedgerPage {
    Q_OBJECT
public:
    // The start button is "reconciliation-start"; its dialog's fields "form-account",
    // "form-date" and "form-balance".
    explicit ReconciliationsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    void retranslate() override;
    QWidget* shown(const ReconciliationList& list);
    void open(const QString& id);
    QCoro::Task<> start(std::vector<LedgerAccount> moneyAccounts);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
    // In the loaded list: gone whenever the list loads again or fails to.
    QPointer<QPushButton> m_start;
    ScreenWrite* m_write;
};

} // namespace pos::app
