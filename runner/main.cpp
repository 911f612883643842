// The till's executable. Until the window and screens exist it does what the lower layers can
// already do on their own: find the data folder, log the start, open (create or migrate) the
// encrypted database with its key in the OS secure store, and report where everything is.

#include "pos_app/data/database.h"
#include "pos_app/data/database_file.h"
#include "pos_app/platform/app_log.h"
#include "pos_app/platform/data_folder.h"
#include "pos_app/state/pos_services.h"

#include <QCoreApplication>
#include <qcoro/qcorotask.h>

#include <iostream>
#include <string>
#include <unistd.h>

namespace {

using namespace pos::app;

QCoro::Task<int> runTill()
{
    try {
        const auto folder = localDataDirectory();
        std::filesystem::create_directories(folder);
        const AppLog log(folder);
        log.write("start: " POS_APP_VERSION " (pid " + std::to_string(getpid()) + ")");

        const auto services = co_await PosServices::open();
        std::cout << "Data folder: " << folder.string() << "\n"
                  << "Database: " << localDatabaseFile().string() << " (schema "
                  << AppDatabase::schemaVersion << ", encrypted)\n"
                  << "Log: " << log.file().string() << "\n";
        co_await services->close();
        co_return 0;
    } catch (const std::exception& error) {
        std::cerr << "Rovalen+ POS could not start: " << error.what() << "\n";
        co_return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Rovalen+ POS");
    QCoreApplication::setApplicationVersion(POS_APP_VERSION);
    std::cout << "Rovalen+ POS " << POS_APP_VERSION << std::endl;
    return QCoro::waitFor(runTill());
}
