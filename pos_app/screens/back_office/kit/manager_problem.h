// The panel a back-office screen shows where its data could not be had: an icon of the kind of
// failure, its message and, unless the right itself is missing, a way to try again.
#pragma once

#include <QWidget>

#include <exception>
#include <functional>

namespace pos::app {

class ManagerProblem : public QWidget {
    Q_OBJECT
public:
    // The icon is a lock for a refused right (which no retry mends, so it has no button), a
    // crossed-out cloud for an unreachable server, an error sign otherwise. The icon's "glyph"
    // property names it ("lock", "cloud-off", "error").
    ManagerProblem(std::exception_ptr error, std::function<void()> onRetry,
                   QWidget* parent = nullptr);
};

} // namespace pos::app
