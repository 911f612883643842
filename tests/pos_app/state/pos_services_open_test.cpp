// Opening the real services on a data folder whose database cannot be opened.
#include "pos_app/data/database_file.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/data/local_database.h"
#include "pos_app/state/device_stage.h"
#include "pos_app/pos/till_status.h"
#include "pos_app/state/pos_services.h"
#include "pos_core/money.h"
#include "tests/pos_app/state/state_fixture.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

#include <fstream>

namespace pos::test {
namespace {

// Checks what opening the services does with bad content in the data folder: a file that is no
// database becomes the providers' error, while an unreadable currency still lets the services
// open. Both tests point XDG_DATA_HOME at a temporary folder before asking for the database path,
// and put the old value back afterwards. They judge the outcome by the log as well as by the
// result, through a helper that counts the lines containing a text and gives 0 when the file
// cannot be read.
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
    // A null array means the variable was unset, which the end of the test must tell from a set
    // value in order to restore it.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const std::filesystem::path folder = app::localDatabaseFile().parent_path();
    std::filesystem::create_directories(folder);
    // 8192 times "x" is no SQLite header, so the open is refused. The folder is created first
    // because ofstream creates files but no directories.
    std::ofstream(app::localDatabaseFile()) << std::string(8192, 'x');
    const auto log = folder / "logs" / "vantaro.log";
    {
        app::Providers providers;
        processEventsUntil([&] { return !providers.read(app::deviceStageProvider).isLoading(); });
        EXPECT_THROW(providers.read(app::deviceStageProvider).value(), app::DatabaseOpenException);
        EXPECT_THROW(providers.read(app::posServicesProvider).value(), app::DatabaseOpenException);
        // Two providers reported the error, yet there is one line, because both rest on the same
        // attempt.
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

// A data folder of its own under a temporary XDG_DATA_HOME, put back afterwards.
class DataHome {
public:
    // The old value is saved in the initialiser, before the body overwrites the variable.
    DataHome() : m_before(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    }
    ~DataHome()
    {
        if (m_before.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_before);
    }
    std::filesystem::path log() const
    {
        return app::localDatabaseFile().parent_path() / "logs" / "vantaro.log";
    }

private:
    QTemporaryDir m_home;
    QByteArray m_before;
};

// Once, 7 of these shapes made the start fail with a type error and nothing in the log.
TEST(PosServicesOpen, ABrokenStoredCurrencyCostsItsDigitsAndSellingNeverTheStart)
{
    const DataHome home;
    // Opens, writes and closes the services completely, so the next open reads the text from the
    // database as a new start would.
    const auto storeCurrency = [](const std::string& text) {
        const auto services = awaitTask(app::PosServices::open());
        awaitTask(services->database().run([&](app::SqliteConnection& c) {
            app::DeviceValueAccess::setValue(c, app::DeviceKeys::currency, text);
        }));
        awaitTask(services->close());
    };
    // The current format is shared by the whole process, so it is put back for the tests that run
    // later.
    const core::MoneyFormat saved = core::MoneyFormat::current();
    const struct {
        const char* stored;
        std::optional<int> digits; // none: unreadable, so the default and no selling
    } cases[] = {
        {R"("XAF")", {}},
        {"[1]", {}},
        {"7", {}},
        {"true", {}},
        {R"({"code":5})", {}},
        {R"({"digits":"3"})", {}},
        {R"({"digits":2.5})", {}},
        {"{\"code\":", {}},
        {R"({"code":"XAF","digits":0})", 0},
        {R"({"code":"KWD","digits":3})", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        storeCurrency(c.stored);
        // 4 is neither the default of 2 nor the digits of a case, so a format left untouched by
        // the open would be noticed.
        core::MoneyFormat::replaceCurrent(core::MoneyFormat{.digits = 4});
        // Counted after storeCurrency, whose own open still meets the previous case's text and can
        // log a line for it.
        const int logged = countLines(home.log(), "money: the stored currency is unreadable");
        const auto services = awaitTask(app::PosServices::open());
        EXPECT_EQ(core::MoneyFormat::current().digits, c.digits.value_or(2));
        const app::TillStatus status =
            awaitTask(services->database().run(&app::TillStatus::stored));
        // This asks whether the optional is empty, not whether it is zero: the case with 0 digits
        // is readable and expects no fault.
        EXPECT_EQ(status.currencyFault.has_value(), !c.digits);
        EXPECT_EQ(countLines(home.log(), "money: the stored currency is unreadable"),
                  logged + (c.digits ? 0 : 1));
        awaitTask(services->close());
    }
    core::MoneyFormat::replaceCurrent(saved);
}

} // namespace
} // namespace pos::test
