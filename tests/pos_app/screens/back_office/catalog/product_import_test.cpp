// The import screen against the fake server: the file uploaded whole with its mapping, the job
// followed poll by poll on timers the test moves, and every way the following stops.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/catalog/import_row_error.h"
#include "pos_app/screens/back_office/catalog/product_import_screen.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_core/errors.h"
#include "tests/pos_app/screens/back_office/catalog/catalog_fixture.h"

#include <QPointer>

namespace pos::test {
namespace {

using namespace std::chrono_literals;

// Gives no id: the polls go to imports/import-1, import-2 and so on, ids that come from the fake
// server's side. Tests add further keys, such as errors, to the returned object.
Json job(const char* status, int imported = 0, int refused = 0)
{
    return {{"status", status}, {"imported_rows", imported}, {"failed_rows", refused}};
}

// Takes a real import screen through an upload and the polls that follow it. A test puts the job's
// states in lists.importSteps before it starts the import: the first answers the upload, the next
// ones the polls, and the last is repeated when more polls come. The 2-second wait between polls
// passes when the test advances pollTimers, which makes the number of polls exact. The answers
// still arrive through the event loop, so an advance is followed by a waitFor before the next one.
class ProductImportTest : public CatalogTest {
protected:
    // Does not remove the screen shown before; a test that needs a fresh one deletes it first.
    // After such a delete the member dangles until the next call here.
    app::ProductImportScreen* open()
    {
        screen = show(new app::ProductImportScreen(providers));
        return screen;
    }
    // Chooses a file with a name column and waits for its upload's answer on screen.
    void startImport(const QByteArray& bytes = "name,price\nAspirin,250\n")
    {
        chooseFileOf(bytes);
        window.click(QStringLiteral("import-file"));
        // Ends at a job on screen or at a message, so a refused upload ends it too. If either is
        // already there, it returns at once: dismiss the old message before calling this again,
        // and wait for the exact outcome afterwards.
        ASSERT_TRUE(waitFor([&] { return result().has_value() || !snack().isEmpty(); }));
    }
    qsizetype pollsSent() const
    {
        // Counts the polls of the first job alone; a second upload's job would be import-2.
        return server.requestsTo(QStringLiteral("imports/import-1")).size();
    }
    // Holds no value while no job is on screen, which is how tests tell "nothing started" from a
    // job with zero counts.
    std::optional<QString> result() const { return window.text(QStringLiteral("import-result")); }
    bool busy() const { return window.shown(QStringLiteral("import-progress")); }
    int errorLines() const
    {
        int lines = 0;
        // The lines are numbered from 0, and the count stops at the first number missing.
        while (window.find(QStringLiteral("import-error-%1").arg(lines)))
            ++lines;
        return lines;
    }

    app::ProductImportScreen* screen = nullptr;
};

TEST_F(ProductImportTest, TheWholeFileGoesUpWithTheMappingOfItsHeader)
{
    // A byte-order mark, a header, a row, and a NUL and a byte that is no UTF-8 after them.
    static constexpr char csv[] = "\xEF\xBB\xBFSKU,Name,Price\r\nA1,Aspirin,250\r\n\x00\xff";
    // The explicit length keeps the NUL in the middle and leaves off the literal's own terminator.
    // Built from the pointer alone, the array would end at that NUL and the test would miss a cut
    // file.
    const QByteArray bytes(csv, sizeof csv - 1);
    open();
    startImport(bytes);

    ASSERT_EQ(lists.uploads.size(), 1u) << snack().toStdString();
    const FakeUpload& upload = lists.uploads.front();
    // The list is compared in order: name comes before sku although the file's header starts with
    // SKU, and the header's "SKU" is sent as "sku".
    const QList<std::pair<QString, QString>> mapping{
        {QStringLiteral("mapping[name]"), QStringLiteral("name")},
        {QStringLiteral("mapping[sku]"), QStringLiteral("sku")},
        {QStringLiteral("mapping[price]"), QStringLiteral("price")}};
    EXPECT_EQ(upload.fields, mapping);
    EXPECT_EQ(upload.fileField, QStringLiteral("file"));
    EXPECT_EQ(upload.fileName, QStringLiteral("stock.csv"));
    EXPECT_EQ(upload.file, bytes) << "every byte, not only the header";
    // On the wire: the mapping fields in order, then the file part.
    const QByteArray wire = server.requestsTo(QStringLiteral("imports/products")).front().body;
    // The pattern spans the end of the part's header, the blank line and the value, so it ties the
    // value to its own field.
    const qsizetype name = wire.indexOf("name=\"mapping[name]\"\r\n\r\nname\r\n");
    const qsizetype sku = wire.indexOf("name=\"mapping[sku]\"\r\n\r\nsku\r\n");
    const qsizetype price = wire.indexOf("name=\"mapping[price]\"\r\n\r\nprice\r\n");
    const qsizetype file = wire.indexOf("name=\"file\"; filename=\"stock.csv\"");
    // A part that is missing has index -1. Asking for name >= 0 and then for strictly rising
    // positions rules that out for all four.
    EXPECT_TRUE(name >= 0 && sku > name && price > sku && file > price) << wire.toStdString();
}

TEST_F(ProductImportTest, AFileWithoutANameColumnIsRefusedHereAndNothingIsSent)
{
    open();
    // The first file has a header without a name column, the second has no header at all because
    // it is empty. Both must end in the same message.
    for (const QByteArray& bytes : {QByteArray("product,price\nAspirin,250\n"), QByteArray()}) {
        SCOPED_TRACE(bytes.toStdString());
        chooseFileOf(bytes);
        window.click(QStringLiteral("import-file"));
        ASSERT_TRUE(waitFor([&] { return snack() == l.catImportNeedsName(); }));
        // Both files expect the same text, so the first one's message must be gone before the
        // second is tried.
        app::SnackBar::of(&window.window())->dismiss();
    }
    chooseFile(std::nullopt); // the dialog closed without a choice
    window.click(QStringLiteral("import-file"));
    // Nothing is expected to change, so there is no condition to wait for; running the events
    // gives whatever the press queued a chance to happen before the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requestsTo(QStringLiteral("imports/products")).isEmpty());
    EXPECT_FALSE(result());
    EXPECT_FALSE(busy());
}

TEST_F(ProductImportTest, TheJobIsShownAtEachPollUntilItEnds)
{
    // Three states make two polls: "pending" answers the upload, "processing" the first poll and
    // "completed" the second.
    lists.importSteps = {job("pending"), job("processing", 40, 1), job("completed", 120, 3)};
    open();
    startImport();
    EXPECT_EQ(result(), QStringLiteral("Waiting to start: 0 imported, 0 refused"));
    EXPECT_TRUE(busy());
    EXPECT_FALSE(window.enabled(QStringLiteral("import-file")));
    EXPECT_TRUE(window.enabled(QStringLiteral("export-products"))) << "an export may run meanwhile";
    // The whole list is compared, so a second timer running beside the first would fail here too.
    EXPECT_EQ(pollTimers.pending(), std::vector<std::chrono::milliseconds>{2000ms});

    pollTimers.advance(2s);
    // The next timer is set after this answer has come. Advancing again without the wait could
    // find no timer to fire, and the second poll would not be sent.
    ASSERT_TRUE(
        waitFor([&] { return result() == QStringLiteral("Importing: 40 imported, 1 refused"); }));
    pollTimers.advance(2s);
    ASSERT_TRUE(
        waitFor([&] { return result() == QStringLiteral("Finished: 120 imported, 3 refused"); }));
    EXPECT_TRUE(waitFor([&] { return !busy(); }));
    EXPECT_TRUE(window.enabled(QStringLiteral("import-file")));
    EXPECT_TRUE(pollTimers.pending().empty());
    EXPECT_EQ(pollsSent(), 2);
}

TEST_F(ProductImportTest, PollingEndsWithTheJobOrAfterSixtyPolls)
{
    struct Case {
        const char* name;
        std::vector<Json> steps;
        int polls;
        const char* shown;
    };
    // In the third case "pending" answers the upload and "processing" all sixty polls, which is 60
    // x 2 s = 120 s of moved time. The other three are not polled: two have ended, and a status
    // the screen does not know ends the following as well.
    const Case cases[] = {
        {"finished at the upload", {job("completed", 5)}, 0, "Finished: 5 imported, 0 refused"},
        {"failed at the upload", {job("failed")}, 0, "Failed: 0 imported, 0 refused"},
        {"always processing",
         {job("pending"), job("processing", 7)},
         60,
         "Importing: 7 imported, 0 refused"},
        {"a status the screen does not know, as sent",
         {job("archived", 2)},
         0,
         "archived: 2 imported, 0 refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lists.importSteps = c.steps;
        server.clearFaults();
        open();
        startImport();
        // The limit of 70 lies above the 60 polls expected, so a screen that did not stop would
        // show as a wrong count and not as an endless loop.
        for (int poll = 0; poll < 70 && !pollTimers.pending().empty(); ++poll) {
            pollTimers.advance(2s);
            // Between a poll and its answer no timer is pending. Without this wait the loop would
            // take that gap for the end and stop early.
            waitFor([&] { return !pollTimers.pending().empty() || !busy(); });
        }
        ASSERT_TRUE(waitFor([&] { return !busy(); }));
        // lists.uploads keeps growing over the cases, so its size is the number of this case's
        // job: the third case looks at import-3 and expects 60.
        EXPECT_EQ(
            server.requestsTo(QStringLiteral("imports/import-%1").arg(lists.uploads.size())).size(),
            c.polls);
        EXPECT_EQ(result(), QString::fromLatin1(c.shown));
        // All cases send the same bytes. A fresh screen makes the next one a new upload with a job
        // of its own, and leaves one import button to press.
        delete screen;
    }
}

TEST_F(ProductImportTest, AFailedPollStopsTheFollowingAndKeepsTheJobShown)
{
    lists.importSteps = {job("pending"), job("processing", 40), job("completed", 120)};
    open();
    startImport();
    pollTimers.advance(2s);
    ASSERT_TRUE(
        waitFor([&] { return result() == QStringLiteral("Importing: 40 imported, 0 refused"); }));
    // Set after the first poll has been shown, because the fault serves one request and would
    // otherwise be spent on that poll. The "completed" step is therefore not reached.
    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("imports/import-1"), 1);
    pollTimers.advance(2s);
    ASSERT_TRUE(waitFor([&] { return snack() == l.apiErrorServerError(); }));
    EXPECT_TRUE(waitFor([&] { return !busy(); }));
    EXPECT_EQ(result(), QStringLiteral("Importing: 40 imported, 0 refused"));
    EXPECT_TRUE(pollTimers.pending().empty()) << "no poll after the failure";
    EXPECT_TRUE(window.enabled(QStringLiteral("import-file")));
}

// The upload is the write: a job in its answer that does not read may still have been started,
// so it is told as maybe recorded, never as a failure inviting a second upload. The same job
// in a poll is a read that failed.
TEST_F(ProductImportTest, OddJobDataInTheUploadsAnswerMayBeRecordedAndInAPollIsAFailure)
{
    // The exception is put in a pointer without being thrown, and the screen's message must equal
    // the text accountingError gives for this type.
    const QString failure =
        app::accountingError(l, std::make_exception_ptr(core::TypeError("odd job")));
    struct Case {
        const char* name;
        Json step;
    };
    const Case cases[] = {
        {"a running job without an id", {{"id", nullptr}, {"status", "processing"}}},
        {"errors that are no list", {{"status", "completed"}, {"errors", "row 3 failed"}}},
        {"an error that is no object",
         {{"status", "completed"}, {"errors", Json::array({"row 3 failed"})}}},
    };
    int file = 0;
    for (const Case& c : cases) {
        // As the single step, the odd job answers the upload. As the second step, after a healthy
        // "processing", it answers the first poll.
        for (const bool inPoll : {false, true}) {
            SCOPED_TRACE(std::string(c.name) +
                         (inPoll ? ", in a poll" : ", in the upload's answer"));
            lists.importSteps = inPoll ? std::vector<Json>{{{"status", "processing"}}, c.step}
                                       : std::vector<Json>{c.step};
            // Runs that follow one another expect the same texts, so an old message would satisfy
            // both startImport and the check below.
            app::SnackBar::of(&window.window())->dismiss();
            // A screen and a file of their own: after an upload that may have been recorded,
            // the same screen's next one, whatever its file, would go under the same key.
            delete screen;
            open();
            // The counter makes the content differ in each of the six runs; the first sends the
            // row "a running job without an id,1".
            startImport(QByteArray("name,price\n") + c.name + "," + QByteArray::number(++file) +
                        "\n");
            if (inPoll) {
                // The job shown before may still stand: the poll's timer tells this one's.
                ASSERT_TRUE(waitFor([&] { return !pollTimers.pending().empty(); }));
                pollTimers.advance(2s);
            }
            EXPECT_TRUE(
                waitFor([&] { return snack() == (inPoll ? failure : l.managerMaybeRecorded()); }));
            EXPECT_TRUE(waitFor([&] { return !busy(); }));
            EXPECT_TRUE(pollTimers.pending().empty());
        }
    }
    // An answer whose "data" is no object at all.
    server.fault(FakeAnswer::json(202, {{"data", {1, 2}}}), QStringLiteral("imports/products"), 1);
    app::SnackBar::of(&window.window())->dismiss();
    delete screen;
    open();
    // A name column alone is enough for the file to be sent.
    startImport("name\nNo data\n");
    EXPECT_TRUE(waitFor([&] { return snack() == l.managerMaybeRecorded(); }));
}

// Mended: an upload the server took but whose answer was lost was sent again as a new one, and
// the server started a second job for the same file.
TEST_F(ProductImportTest, AnUploadWhoseAnswerWasLostStartsOneJobWhenSentAgain)
{
    open();
    // The drop comes after the server has handled the request, so the upload is recorded and just
    // its answer is lost. It stays in force until clearAfterHandling.
    server.http().afterHandling(FakeAnswer::drop(), "POST", QStringLiteral("imports/products"), -1);
    startImport();
    EXPECT_EQ(snack(), l.managerMaybeRecorded());
    ASSERT_EQ(lists.uploads.size(), 1u) << "the server took it";
    ASSERT_TRUE(waitFor([&] { return window.enabled(QStringLiteral("import-file")); }));
    server.http().clearAfterHandling();
    app::SnackBar::of(&window.window())->dismiss();
    startImport();
    // startImport may also have returned on a message; here a job must be on screen.
    ASSERT_TRUE(waitFor([&] { return result().has_value(); }));
    EXPECT_EQ(lists.uploads.size(), 1u) << "the same upload again was answered as the first";
    const auto tries = server.requestsTo(QStringLiteral("imports/products"));
    // Two presses make at least two requests. The number is left open above that, since what
    // matters is that they all carry one key.
    ASSERT_GE(tries.size(), 2);
    for (const RecordedRequest& again : tries)
        EXPECT_EQ(again.header("Idempotency-Key"), tries[0].header("Idempotency-Key"));
}

TEST_F(ProductImportTest, OnlyTheFirstFiftyErrorsAreListed)
{
    Json errors = Json::array();
    for (int row = 1; row <= 70; ++row)
        errors.push_back({{"row", row}, {"message", "Bad price"}});
    Json finished = job("completed", 10, 70);
    finished["errors"] = errors;
    lists.importSteps = {finished};
    open();
    startImport();
    // Names count from 0 and rows from 1: import-error-0 is row 1, import-error-49 is row 50, and
    // rows 51 to 70 have no line.
    EXPECT_EQ(errorLines(), 50);
    EXPECT_EQ(window.text(QStringLiteral("import-error-0")),
              QStringLiteral("1: ") + app::nameIsolated(QStringLiteral("Bad price")));
    EXPECT_EQ(window.text(QStringLiteral("import-error-49")),
              QStringLiteral("50: ") + app::nameIsolated(QStringLiteral("Bad price")));
}

// Each reason the server writes for a refused row, read back from its own import of the file.
TEST_F(ProductImportTest, TheServersReasonsForRefusedRowsAreShownInThePersonsWords)
{
    lists.overCatalogue = true;
    // The step carries no errors of its own, so the seven lines checked below come from the
    // server's reading of the file.
    lists.importSteps = {job("completed")};
    open();
    startImport("name,price,cost,opening_quantity,pack_name,pack_quantity,pack_price,barcode,"
                "pack_barcode\n"
                "Aspirin,2.50,,,,,,111,\n"
                ",1,,,,,,,\n"
                "Gauze,abc,,,,,,,\n"
                "Gauze,,abc,,,,,,\n"
                "Gauze,,,,Box,,abc,,\n"
                "Gauze,,,abc,,,,,\n"
                "Gauze,,,,Box,abc,,,\n"
                "Gauze,,,,Box,2,,,111\n");
    // Row numbers count the header as 1. Aspirin is row 2 and is accepted, so the first refusal is
    // row 3 and the seventh is row 9. That last row gives as its pack barcode the 111 Aspirin
    // already has as its product barcode, so the two kinds share one set of codes.
    const char* expected[] = {
        "3: This row has no name.",
        "4: The price is not a valid amount.",
        "5: The cost is not a valid amount.",
        "6: The pack price is not a valid amount.",
        "7: The opening stock is not a valid quantity.",
        "8: The number of units in the pack is not valid.",
        "9: This barcode is already used by another product.",
    };
    ASSERT_EQ(errorLines(), static_cast<int>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const QString line = QString::fromUtf8(expected[i]);
        // In "3: This row has no name." the separator is at 1, so the reason starts at 3 and
        // left(3) is "3: ". The number stays outside the isolation marks and the reason goes
        // inside.
        const qsizetype reason = line.indexOf(QStringLiteral(": ")) + 2;
        EXPECT_EQ(window.text(QStringLiteral("import-error-%1").arg(i)),
                  line.left(reason) + app::nameIsolated(line.mid(reason)));
    }
}

TEST(ImportRowErrorTest, OnlyAWholeKnownSentenceIsTranslatedAnyOtherIsShownAsSent)
{
    const app::AppLocalizations french = app::lookupAppLocalizations(QLocale(QStringLiteral("fr")));
    // A known sentence must match to the letter, its capital and full stop included. An unknown
    // one comes back unchanged, in whatever language it was sent, and an empty one stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"The name is missing.", "Cette ligne n’a pas de nom."},
        {"The barcode is already in use.", "Ce code-barres est déjà utilisé par un autre produit."},
        {"The opening_quantity is not a number.",
         "Le stock initial n’est pas une quantité valide."},
        // A sentence that only looks like a known one may say something else.
        {"The name is missing", "The name is missing"},
        {"the price is not an amount.", "the price is not an amount."},
        {"The price is not an amount. Use a dot.", "The price is not an amount. Use a dot."},
        {"La ligne est vide.", "La ligne est vide."},
        {"", ""},
    };
    for (const auto& [sent, shown] : cases)
        EXPECT_EQ(app::importRowError(french, QString::fromUtf8(sent)), QString::fromUtf8(shown))
            << sent;
}

TEST_F(ProductImportTest, ClosingTheScreenMidPollSendsNoLaterRequest)
{
    lists.importSteps = {job("pending"), job("processing")};
    open();
    startImport();
    // Taken while the first poll's timer is set, so a poll sent after the screen is gone would
    // raise the count.
    const qsizetype sent = server.requests().size();
    delete screen;
    QCoreApplication::processEvents();
    pollTimers.advance(2s);
    // A request sent by the advance would reach the server through the event loop, so the events
    // must run before the count is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), sent);
    EXPECT_TRUE(pollTimers.pending().empty());
}

TEST_F(ProductImportTest, ARefusedUploadKeepsTheSessionARefusedPollEndsIt)
{
    lists.importSteps = {job("pending"), job("completed")};
    open();
    // Answered by the fault, the upload takes no step: the second one still gets "pending".
    server.fault(FakeAnswer::error(401, "unauthenticated"), QStringLiteral("imports/products"), 1);
    startImport();
    EXPECT_FALSE(snack().isEmpty());
    EXPECT_TRUE(signedIn()) << "the upload is not watched";
    EXPECT_FALSE(result());

    // Left in place, the refusal's message would make the next startImport return before its
    // upload was answered.
    app::SnackBar::of(&window.window())->dismiss();
    startImport();
    ASSERT_EQ(result(), QStringLiteral("Waiting to start: 0 imported, 0 refused"));
    server.fault(FakeAnswer::error(401, "unauthenticated"), QStringLiteral("imports/import-1"), 1);
    pollTimers.advance(2s);
    ASSERT_TRUE(waitFor([&] { return !signedIn(); }));
    EXPECT_TRUE(waitFor([&] { return !busy(); }));
    // The line still shows the upload's answer; the refused poll brought no newer state.
    EXPECT_EQ(result(), QStringLiteral("Waiting to start: 0 imported, 0 refused"));
}

} // namespace
} // namespace pos::test
