// A new expense, recorded on its own page: it closes answering true once the server took it,
// and keeps every value when the server refuses it.
#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace pos::app {

class ExpenseForm;
class Providers;
class ScreenWrite;

class RecordExpenseScreen : public QWidget {
    Q_OBJECT
public:
    explicit RecordExpenseScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QCoro::Task<> save(ExpenseForm* form);

    Providers& m_providers;
    ScreenWrite* m_write;
};

} // namespace pos::app
