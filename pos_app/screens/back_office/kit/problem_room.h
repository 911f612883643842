// The place where a screen that loads by itself (not through a ManagerLoader) shows the problem
// panel of its last failure.
#pragma once

#include <QWidget>

#include <exception>
#include <functional>

namespace pos::app {

class ViewSlot;

class ProblemRoom : public QWidget {
    Q_OBJECT
public:
    explicit ProblemRoom(std::function<void()> onRetry, QWidget* parent = nullptr);

    // A new panel only for another failure: the same one keeps its panel, and its focus.
    void showProblem(const std::exception_ptr& error);

private:
    std::function<void()> m_onRetry;
    std::exception_ptr m_shown;
    ViewSlot* m_slot;
};

} // namespace pos::app
