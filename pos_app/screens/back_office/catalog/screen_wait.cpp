// The pause: whichever comes first of its timer and the screen's end.
#include "pos_app/screens/back_office/catalog/screen_wait.h"

#include "pos_app/platform/first_outcome.h"

#include <QPointer>
#include <QWidget>

namespace pos::app {

QCoro::Task<bool> waitWhileThere(QWidget* screen, Timers& timers, std::chrono::milliseconds time)
{
    const QPointer<QWidget> there(screen);
    if (!there)
        co_return false;
    auto passed = FirstOutcome<bool>::make();
    const auto timer = timers.oneShot(time, [passed] { passed->report(true); });
    const auto gone =
        QObject::connect(screen, &QObject::destroyed, [passed] { passed->report(false); });
    const bool elapsed = co_await *passed;
    QObject::disconnect(gone);
    co_return elapsed&& there;
}

} // namespace pos::app
