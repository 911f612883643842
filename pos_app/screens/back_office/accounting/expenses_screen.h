// The recorded expenses, 100 a page and read on while the server has more; a paid one is
// voided with a reason, and a new one is recorded on a form of its own.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace pos::app {

class ManagerLoaderBase;
class Providers;
class ScreenWrite;

class ExpensesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ExpensesScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QCoro::Task<> voidExpense(ExpenseRow expense);
    QCoro::Task<> record();

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
};

} // namespace pos::app
