// The end of the till's run.
#include "runner/window/till_end.h"

#include "pos_app/data/database.h"
#include "pos_app/platform/pooled_threads.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace pos::app {
namespace {

// The databases close (or finish opening, then close) through jobs that answer on this thread,
// so the event loop keeps turning until they are gone.
bool databasesClosed(std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    QTimer tick;
    tick.start(20);
    while (AppDatabase::liveCount() > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return AppDatabase::liveCount() == 0;
}

[[noreturn]] void endNow(int code)
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

int endTill(int code, std::chrono::milliseconds limit)
{
    if (!databasesClosed(limit) || !endPooledThreads(static_cast<int>(limit.count())))
        endNow(code);
    return code;
}

} // namespace pos::app
