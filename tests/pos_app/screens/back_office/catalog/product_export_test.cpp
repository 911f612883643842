// The product export saved into the Downloads folder of a temporary home: the server's name
// reduced to its last part, the fallback name, no file written over, the button held while its
// own download runs, and a refused download told.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/catalog/product_import_screen.h"
#include "tests/pos_app/screens/back_office/catalog/catalog_fixture.h"

namespace pos::test {
namespace {

// Presses the export button of a real import screen against the fake server and compares what the
// snack bar tells with what is then on disk. A test sets the server's side first, through lists or
// a fault, and presses afterwards. The screen is shown once in the constructor, so the cases of
// one loop share that screen and one Downloads folder, and what an earlier case saved is still
// there for a later one.
class ProductExportTest : public CatalogTest {
protected:
    ProductExportTest() { show(new app::ProductImportScreen(providers)); }

    QString exportOnce()
    {
        // The wait below ends at whatever message it finds, so one left from the previous case
        // would be returned as this one's.
        app::SnackBar::of(&window.window())->dismiss();
        window.click(QStringLiteral("export-products"));
        waitFor([&] { return !snack().isEmpty(); });
        return snack();
    }
    QByteArray contentOf(const QString& name) const
    {
        QFile file(downloads(name));
        // A file that cannot be opened reads as "(none)", which sets a missing file apart from an
        // empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
};

TEST_F(ProductExportTest, TheExportIsSavedInDownloadsUnderACleanNewName)
{
    struct Case {
        const char* name;
        std::optional<std::string> serverName;
        const char* saved;
    };
    // The order counts: the second case writes products.csv, and the third finds it there and must
    // become "products (2).csv".
    const Case cases[] = {
        {"a name that climbs out of the folder", "../../x/p.csv", "p.csv"},
        {"no name from the server", std::nullopt, "products.csv"},
        {"the same name again keeps the first file", std::nullopt, "products (2).csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lists.exportName = c.serverName;
        // The saved name is part of the content, so a file written over by a later case would show
        // another case's row.
        lists.exportBytes = QByteArray("name,price\n") + c.saved + ",1\n";
        EXPECT_EQ(exportOnce(),
                  l.accSavedTo(app::ltrIsolated(downloads(QString::fromLatin1(c.saved)))));
        EXPECT_EQ(contentOf(QString::fromLatin1(c.saved)), lists.exportBytes);
    }
    EXPECT_EQ(contentOf(QStringLiteral("products.csv")), "name,price\nproducts.csv,1\n")
        << "a file that was there survives";
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("x/p.csv"))));
}

TEST_F(ProductExportTest, TheButtonIsHeldWhileItsOwnDownloadRuns)
{
    FakeAnswer held = FakeAnswer::bytes(200, "text/csv", "name\n");
    server.fault(held.held(), QStringLiteral("products-export"), 1);
    window.click(QStringLiteral("export-products"));
    // The request must have reached the server first; before that, the button's state would say
    // nothing about a running download.
    ASSERT_TRUE(
        waitFor([&] { return !server.requestsTo(QStringLiteral("products-export")).isEmpty(); }));
    EXPECT_FALSE(window.enabled(QStringLiteral("export-products")));
    EXPECT_TRUE(window.enabled(QStringLiteral("import-file"))) << "an import may start meanwhile";
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return window.enabled(QStringLiteral("export-products")); }));
    EXPECT_EQ(snack(), l.accSavedTo(app::ltrIsolated(downloads(QStringLiteral("products.csv")))));
}

TEST_F(ProductExportTest, AFailedDownloadIsToldAndNothingIsSaved)
{
    struct Case {
        const char* name;
        FakeAnswer answer;
        QString told;
    };
    const Case cases[] = {
        {"a server failure", FakeAnswer::error(500, "server_error"), l.apiErrorServerError()},
        {"no such export", FakeAnswer::error(404, "not_found"), l.apiErrorNotFound()},
        {"a dropped connection", FakeAnswer::drop(), l.managerOffline()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every attempt: the network layer sends a GET again once when its connection drops.
        server.fault(c.answer, QStringLiteral("products-export"));
        EXPECT_EQ(exportOnce(), c.told);
        // The fault was set without a count, so it has to be lifted by hand before the next case
        // sets its own.
        server.clearFaults();
        EXPECT_TRUE(window.enabled(QStringLiteral("export-products")));
    }
    EXPECT_TRUE(QDir(downloads()).isEmpty());
    EXPECT_TRUE(signedIn()) << "a refused file never ends the session";
}

} // namespace
} // namespace pos::test
