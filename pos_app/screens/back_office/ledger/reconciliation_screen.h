// One bank reconciliation: its lines are ticked one by one while it is in progress, it is
// completed once nothing is left to tick, or discarded.
#pragma once

#include "pos_app/screens/back_office/ledger/ledger_page.h"
#include "pos_app/state/back_office_clients.h"

#include <qcoro/qcorotask.h>

class QCheckBox;
class QPushButton;

namespace pos::app {

class ManagerLoaderBase;
class Providers;
class ScreenWrite;

class ReconciliationScreen : public LedgerPage {
    Q_OBJECT
public:
    ReconciliationScreen(Providers& providers, QString reconciliationId, QWidget* parent = nullptr);

private:
    void retranslate() override;
    QCoro::Task<> mark(BankStatementLine line, QCheckBox* box, bool cleared);
    QCoro::Task<> complete();
    QCoro::Task<> discard();

    Providers& m_providers;
    QString m_id;
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
};

} // namespace pos::app
