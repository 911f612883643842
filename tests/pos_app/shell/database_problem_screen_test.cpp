// The database problem screen from the real refusals of LocalDatabase::open: its own text for
// each failure, never the detail, no control to press, and the data folder as selectable text.
#include "pos_app/data/database.h"
#include "pos_app/data/schema.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/platform/data_folder.h"
#include "pos_app/shell/database_problem_screen.h"
#include "tests/pos_app/data/old_schemas.h"
#include "tests/pos_app/screens/screen_fixture.h"
#include "tests/support/memory_secure_store.h"
#include "tests/support/temp_data_folder.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::DatabaseOpenFailure;

// Brings about real refusals of the encrypted database and checks the screen built from them. A
// case first prepares a file, then refusal() opens it with a chosen key and hands back the
// exception, and the screen is made from that exception alone. The screen also names the data
// folder, which it finds through the environment, so the fixture redirects that variable for the
// length of a test. Files are prepared with the first key; the second exists to be the wrong one.
const std::string keyA(64, 'a');
const std::string keyB(64, 'b');

class DatabaseProblemScreenTest : public ::testing::Test {
protected:
    DatabaseProblemScreenTest()
    {
        // The screen names the data folder of the environment; point it into the test's own.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_folder.path().string()));
    }
    ~DatabaseProblemScreenTest() override
    {
        // A null value means the variable was not set before, so it is removed again instead of
        // being left behind empty.
        if (m_oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldDataHome);
    }
    std::filesystem::path dbFile() const { return m_folder.file("vantaro.db"); }
    // Opens the file with the key but without the checks of LocalDatabase::open, so that a test
    // can write contents which that call would refuse.
    app::SqliteConnection keyed(const std::string& key)
    {
        auto connection = app::SqliteConnection::open(dbFile());
        app::LocalDatabase::configure(connection, key);
        return connection;
    }
    // Lets the real open create the file, so it has the current schema and is encrypted with the
    // first key. The close is awaited so that nothing holds the file when a case changes it.
    void makeCurrentFile()
    {
        MemorySecureStore keys(app::databaseKeySecret, keyA);
        auto database =
            awaitTask(app::LocalDatabase::open(dbFile(), keys, [](std::string_view) {}));
        awaitTask(database->close());
    }
    void damagePage()
    {
        makeCurrentFile();
        {
            // The scope ends the connection before the file is read and rewritten as raw bytes.
            auto connection = keyed(keyA);
            connection.exec("CREATE TABLE filler (x TEXT)");
            // 200 rows of 500 characters make about 100,000 bytes, some 25 pages of 4096, so the
            // file has enough pages for one near its end to be damaged.
            for (int i = 0; i < 200; ++i)
                connection.prepare("INSERT INTO filler VALUES (?)")
                    .bind(1, std::string(500, 'f'))
                    .step();
        }
        std::string bytes = TempDataFolder::readBytes(dbFile());
        // Picks the second page from the end. A file of 163,840 bytes has 40 pages, which gives
        // index 38 and damage in bytes 156,648 to 156,747. The start of the file stays intact, so
        // the key still fits and the refusal is for damage.
        const std::size_t page = bytes.size() / 4096 - 2;
        // XOR with a value other than zero changes all 100 bytes, whatever they held.
        for (std::size_t i = 1000; i < 1100; ++i)
            bytes[page * 4096 + i] ^= 0x5a;
        TempDataFolder::writeBytes(dbFile(), bytes);
    }
    // A schema-3 file that already has a column its upgrade adds, so the upgrade fails.
    void makeFailingMigration()
    {
        std::vector<std::string> statements = schemaVersion1();
        const auto later = schemaVersion4Additions();
        // Takes the first five additions of the later schema, so that list must hold at least five
        // statements.
        statements.insert(statements.end(), later.begin(), later.begin() + 5);
        auto connection = keyed(keyA);
        for (const std::string& statement : statements)
            connection.exec(statement);
        // The version is what makes the open start the upgrade, which then meets the column
        // already there.
        connection.exec("PRAGMA user_version = 3");
    }
    // Opens the file and returns the refusal as a value. An empty key leaves the store without
    // one, which is how the missing key is produced.
    app::DatabaseOpenException refusal(const std::string& key)
    {
        MemorySecureStore keys;
        if (!key.empty())
            awaitTask(keys.write(app::databaseKeySecret, key));
        try {
            auto database =
                awaitTask(app::LocalDatabase::open(dbFile(), keys, [](std::string_view) {}));
            awaitTask(database->close());
        } catch (const app::DatabaseOpenException& refused) {
            return refused;
        }
        // Reached only if the open succeeded. The exception returned next merely satisfies the
        // return type; the test has already failed, even where a case expects corrupt.
        ADD_FAILURE() << "the database opened";
        return app::DatabaseOpenException(DatabaseOpenFailure::corrupt);
    }

    EnglishLocale locale;
    app::AppLocalizations l = english();

private:
    TempDataFolder m_folder;
    // Read while the members are initialised, so it holds the old value before the constructor's
    // body overwrites the variable.
    QByteArray m_oldDataHome = qgetenv("XDG_DATA_HOME");
};

TEST_F(DatabaseProblemScreenTest, EachRealRefusalShowsItsOwnTextAndNothingElse)
{
    struct Case {
        const char* name;
        // A function, not a finished file, because the cases share one path and each file must be
        // built just before its use.
        std::function<void()> prepare;
        std::string key;
        DatabaseOpenFailure failure;
        QString text;
    };
    // The first two cases have the same intact file and differ only in the key, so missing and
    // wrong must be told apart.
    const Case cases[] = {
        {"key missing", [this] { makeCurrentFile(); }, "", DatabaseOpenFailure::keyMissing,
         l.dataKeyMissing()},
        {"another key", [this] { makeCurrentFile(); }, keyB, DatabaseOpenFailure::unreadable,
         l.dataUnreadable()},
        {"a newer schema",
         [this] {
             makeCurrentFile();
             // One above the version this program knows is enough to count as newer.
             keyed(keyA).exec("PRAGMA user_version = " +
                              std::to_string(app::currentSchemaVersion + 1));
         },
         keyA, DatabaseOpenFailure::newerSchema, l.dataNewerVersion()},
        {"a damaged page", [this] { damagePage(); }, keyA, DatabaseOpenFailure::corrupt,
         l.dataCorrupt()},
        {"a failing migration", [this] { makeFailingMigration(); }, keyA,
         DatabaseOpenFailure::migrationFailed, l.dataMigrationFailed()},
    };
    const QStringList allTexts{l.dataKeyMissing(), l.dataUnreadable(), l.dataNewerVersion(),
                               l.dataCorrupt(), l.dataMigrationFailed()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dbFile());
        // The upgrade's backup and SQLite's two side files belong to the file of the case before
        // and must not meet the new one. Removing a file that is not there is no error.
        for (const char* side : {"vantaro.db.v3.bak", "vantaro.db-wal", "vantaro.db-shm"})
            std::filesystem::remove(dbFile().parent_path() / side);
        c.prepare();
        const app::DatabaseOpenException refused = refusal(c.key);
        ASSERT_EQ(refused.failure(), c.failure);

        ScreenWindow window;
        window.hold(new app::DatabaseProblemScreen(refused));
        EXPECT_EQ(window.text("data-problem"), c.text);
        EXPECT_EQ(window.text("data-keep-folder"), l.dataKeepFolder());
        EXPECT_EQ(window.text("data-version"), "Version 2.3.1+233");

        // Gathers the texts of both widget kinds, so that a message cannot slip through in the
        // kind nobody looked at.
        QStringList shown;
        for (auto* text : window.window().findChildren<app::ThemedText*>())
            shown << text->text();
        for (auto* label : window.window().findChildren<QLabel*>())
            shown << label->text();
        // The case's own message must appear exactly once and the other four not at all.
        for (const QString& other : allTexts)
            EXPECT_EQ(shown.count(other), other == c.text ? 1 : 0);
        const QString detail = QString::fromStdString(refused.detail().value_or(""));
        for (const QString& text : shown) {
            EXPECT_THAT(text.toStdString(), ::testing::Not(::testing::HasSubstr(refused.what())));
            // Every string contains the empty string, so without this guard a refusal that has no
            // detail would fail the check.
            if (!detail.isEmpty()) {
                EXPECT_FALSE(text.contains(detail)) << text.toStdString();
            }
        }
        EXPECT_TRUE(window.window().findChildren<QAbstractButton*>().isEmpty());
        EXPECT_TRUE(window.window().findChildren<QLineEdit*>().isEmpty());
    }
}

TEST_F(DatabaseProblemScreenTest, TheDataFolderIsSelectableTextAndMissingWithoutAFolder)
{
    const app::DatabaseOpenException refused(DatabaseOpenFailure::corrupt, "page 7 is damaged");
    {
        // This window is gone before the environment is changed below.
        ScreenWindow window;
        window.hold(new app::DatabaseProblemScreen(refused));
        auto* folder = window.find<QLabel>("data-folder");
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->text(),
                  l.dataFolder(QString::fromStdString(app::localDataDirectory().string())));
        // Plain text shows a path as it is, even if it holds characters that would pass for
        // markup.
        EXPECT_EQ(folder->textFormat(), Qt::PlainText);
        EXPECT_TRUE(folder->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_TRUE(folder->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        folder->setSelection(0, folder->text().size());
        EXPECT_EQ(folder->selectedText(), folder->text());
    }
    // A relative path does not count as a data home, and without HOME there is nothing to fall
    // back on, so no folder can be named.
    qputenv("XDG_DATA_HOME", "relative/folder");
    const QByteArray home = qgetenv("HOME");
    qunsetenv("HOME");
    ScreenWindow window;
    window.hold(new app::DatabaseProblemScreen(refused));
    // HOME is missing only while the screen is built; the fixture restores the other variable
    // itself.
    qputenv("HOME", home);
    // The folder line is left out altogether, while the message and the version still show.
    EXPECT_FALSE(window.find<QLabel>("data-folder"));
    EXPECT_EQ(window.text("data-problem"), l.dataCorrupt());
    EXPECT_EQ(window.text("data-version"), "Version 2.3.1+233");
}

} // namespace
} // namespace pos::test
