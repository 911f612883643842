// The till's executable: one copy per data folder; the main window around the application's
// root view. Started with --console (the development aid of scripts/run-till without a
// display), a console start that prepares the database and reports where everything is.

#include "pos_app/data/database.h"
#include "pos_app/data/database_file.h"
#include "pos_app/platform/app_log.h"
#include "pos_app/platform/data_folder.h"
#include "pos_app/platform/private_memory.h"
#include "pos_app/shell/vantaro_app.h"
#include "pos_app/state/pos_services.h"
#include "runner/window/till_start.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <iostream>
#include <memory>
#include <string_view>

namespace {

using namespace pos::app;

std::unique_ptr<QWidget> makeRootView(Providers& providers)
{
    return std::make_unique<VantaroApp>(providers);
}

QCoro::Task<int> consoleStart()
{
    try {
        const auto folder = localDataDirectory();
        const auto services = co_await PosServices::open();
        std::cout << "Data folder: " << folder.string() << "\n"
                  << "Database: " << localDatabaseFile().string() << " (schema "
                  << AppDatabase::schemaVersion << ", encrypted)\n"
                  << "Log: " << AppLog(folder).file().string() << "\n";
        co_await services->close();
        co_return 0;
    } catch (const std::exception& error) {
        std::cerr << "Rovalen+ POS could not start: " << error.what() << "\n";
        co_return 1;
    }
}

bool askedForConsole(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--console")
            return true;
    return false;
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv)
{
    // Before the database key is read into memory.
    keepMemoryPrivate();
    // The window class that another copy of the program looks for.
    QCoreApplication::setApplicationName(QStringLiteral("RovalenPOS"));
    QCoreApplication::setApplicationVersion(POS_APP_VERSION);
    // Before the toolkit starts: a second copy ends without ever connecting as a window program.
    if (const auto exitCode = startTill())
        return *exitCode;
    if (askedForConsole(argc, argv)) {
        QCoreApplication app(argc, argv);
        std::cout << "Rovalen+ POS " << POS_APP_VERSION << std::endl;
        return QCoro::waitFor(consoleStart());
    }
    // A service manager or a script must see that the till did not come up.
    if (!hasDisplay()) {
        std::cerr << "Rovalen+ POS could not start: there is no display to show its window on "
                     "(--console prepares its data folder without one)\n";
        return 1;
    }
    QApplication app(argc, argv);
    return runMainWindow(makeRootView);
}
