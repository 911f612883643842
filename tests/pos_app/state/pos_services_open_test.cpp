// Opening the real services on a data folder whose database cannot be opened.
#include "pos_app/data/database_file.h"
#include "pos_app/data/local_database.h"
#include "pos_app/state/device_stage.h"
#include "pos_app/state/pos_services.h"
#include "tests/pos_app/state/state_fixture.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

#include <fstream>

namespace pos::test {
namespace {

int countLines(const std::filesystem::path& file, const std::string& part)
{
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find(part) != std::string::npos;
    return count;
}

TEST(PosServicesOpen, RefusedDatabaseLogsOneLinePerAttemptAndBecomesTheProvidersError)
{
    QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const std::filesystem::path folder = app::localDatabaseFile().parent_path();
    std::filesystem::create_directories(folder);
    std::ofstream(app::localDatabaseFile()) << std::string(8192, 'x');
    const auto log = folder / "logs" / "vantaro.log";
    {
        app::Providers providers;
        processEventsUntil([&] { return !providers.read(app::deviceStageProvider).isLoading(); });
        EXPECT_THROW(providers.read(app::deviceStageProvider).value(), app::DatabaseOpenException);
        EXPECT_THROW(providers.read(app::posServicesProvider).value(), app::DatabaseOpenException);
        EXPECT_EQ(countLines(log, "database: not opened: "), 1);

        providers.invalidate(app::posServicesProvider);
        processEventsUntil([&] { return !providers.read(app::posServicesProvider).isLoading(); });
        EXPECT_EQ(countLines(log, "database: not opened: "), 2);
    }
    if (before.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", before);
}

} // namespace
} // namespace pos::test
