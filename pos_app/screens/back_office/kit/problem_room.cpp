// The problem room: one panel per failure.
#include "pos_app/screens/back_office/kit/problem_room.h"

#include "pos_app/screens/back_office/kit/manager_problem.h"
#include "pos_app/screens/common/view_slot.h"

#include <QVBoxLayout>

namespace pos::app {

ProblemRoom::ProblemRoom(std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent), m_onRetry(std::move(onRetry)), m_slot(new ViewSlot)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_slot);
}

void ProblemRoom::showProblem(const std::exception_ptr& error)
{
    // Pointers are equal only when they hold the same exception object, so a second throw with the
    // same text gets a new panel. A null error before any failure equals the empty `m_shown` and
    // shows nothing.
    if (error == m_shown)
        return;
    m_shown = error;
    // The panel's handler holds its own copy of the callback, which must not be empty, since
    // calling an empty std::function throws.
    m_slot->showView(new ManagerProblem(error, [retry = m_onRetry] { retry(); }));
}

} // namespace pos::app
