// One reconciliation over its loaded value: the heading, the figures line, a box per ledger
// line and, while it is in progress, Complete and Discard; a completed one is read-only.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;

namespace pos::app {

class AppLocalizations;

struct BankReconciliationActions {
    // A box changed: its line, the box and what it now shows.
    std::function<void(const BankStatementLine&, QCheckBox*, bool cleared)> onMark;
    std::function<void(QPushButton*)> onComplete;
    std::function<void(QPushButton*)> onDiscard;
};

// The heading "reconcile-heading", the figures "reconcile-figures", boxes
// "reconcile-line-<id>", the buttons "reconcile-complete" (only at a difference of 0) and
// "reconcile-discard", or "reconcile-done" once completed.
QWidget* reconciliationView(const AppLocalizations& l, const BankReconciliation& reconciliation,
                            const BankReconciliationActions& actions);

} // namespace pos::app
