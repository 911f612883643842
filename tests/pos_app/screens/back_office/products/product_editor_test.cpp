// The product editor's details, approval, deletion and photo against the fake business server
// on loopback: what a load fills in, the body a save sends, what survives the reload after a
// write, the answers it refuses to show, and the writes that close it.
#include "pos_app/screens/back_office/kit/choose_file.h"
#include "pos_app/screens/back_office/kit/product_photo.h"
#include "pos_app/screens/back_office/products/product_detail_screen.h"
#include "pos_app/ui/choice_tile.h"
#include "tests/pos_app/screens/back_office/products/product_edit_fixture.h"
#include "tests/pos_app/screens/back_office/cut_short_note.h"
#include "tests/support/endless_pages.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// Checks the editor from both ends: what its controls show after a load, and what the fake server
// received or holds after a write. A test opens the editor, acts on a control, waits for a sign
// that the answer is in, such as a snack, a new load or a shorter stack, and then compares. Counts
// of loads or writes are taken before the click they are compared across. Faults and changed
// catalogue data are put in place before the request they are meant for. Photos come from a
// replaced file chooser that names a file in the fixture's temporary folder.
class ProductEditorTest : public ProductEditTest {
protected:
    // The chooser is set through a free function and outlives the fixture, while the folder goes
    // with it. Without this reset a later test could be handed the path of a file that no longer
    // exists.
    ~ProductEditorTest() override { app::setFileChooser({}); }

    // A tile that is not on the top page reads as off, so only a true answer also proves that the
    // switch is there.
    bool switchOn(const char* key) const
    {
        auto* tile = onTop<app::ChoiceTile>(QString::fromLatin1(key));
        return tile && tile->isChecked();
    }
    // A file of `size` bytes that the file chooser answers with.
    QString choosePhoto(const QString& name, qint64 size)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("png-bytes");
        // Nine bytes were written; resizing brings the file to the exact size asked for, so a test
        // can sit right on a limit without building that much data in memory.
        file.resize(size);
        file.close();
        app::setFileChooser([path](const QString&, const QStringList&) { return path; });
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(ProductEditorTest, ALoadFillsTheFormAndAnUntouchedSaveSendsItBackInOrder)
{
    Json& product = catalogue.products[0];
    // Four things the form has to cope with: two missing flags, which load as on and are sent as
    // true; a category that is not in the list, which shows as none but keeps its id in the save;
    // and a blank description, which is sent as null.
    product.erase("tax_inclusive");
    product.erase("is_active");
    product["category_id"] = "cat-gone";
    product["description"] = "   ";
    openEditor();
    EXPECT_EQ(field(QStringLiteral("product-name"))->text(), QStringLiteral("Ibuprofen 200"));
    EXPECT_TRUE(switchOn("product-tax-inclusive"));
    EXPECT_TRUE(switchOn("product-active"));
    EXPECT_EQ(combo("product-category")->currentText(), l.none());
    EXPECT_EQ(combo("product-unit")->currentText(), QStringLiteral("Box"));
    EXPECT_EQ(combo("product-tax")->currentText(), QStringLiteral("VAT 16%"));

    clickOnTop(QStringLiteral("product-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.catSaved(); }));
    // Comparing the dumped text checks the whole body at once, so a missing or an extra key fails
    // as well as a wrong value.
    EXPECT_EQ(lastOf("PATCH", QStringLiteral("products/p1")).jsonBody().dump(),
              Json({{"name", "Ibuprofen 200"},
                    {"description", nullptr},
                    {"category_id", "cat-gone"},
                    {"brand_id", nullptr},
                    {"unit_id", "unit-1"},
                    {"tax_id", "tax-1"},
                    {"tax_inclusive", true},
                    {"is_active", true}})
                  .dump());
}

// Scrolling the page with the wheel over a drop-down must not change the product's choice; once
// the drop-down has the focus the wheel picks as usual.
TEST_F(ProductEditorTest, AListCutAtTheLastPageReadSaysSoUnderItsDropDownAndOneReadToItsEndDoesNot)
{
    const struct {
        const char* box;
        const char* path;
    } lists[] = {{"product-category", "categories"},
                 {"product-brand", "brands"},
                 {"product-unit", "units"},
                 {"product-tax", "taxes"}};
    openEditor();
    // In the ordinary catalogue the lists end by themselves, so no drop-down may carry a note.
    // This is the counterpart of the cut lists below.
    for (const auto& list : lists) {
        SCOPED_TRACE(list.box);
        ASSERT_TRUE(combo(list.box));
        EXPECT_EQ(noteBeside(combo(list.box)), QString()) << "read to its end";
    }

    // Each page holds one row named after its number, so the id of the last row found tells how
    // far the reading went.
    for (const auto& list : lists)
        serveEndlessPages(server, QString::fromLatin1(list.path), [](int page) -> Json {
            return {{"id", "e-" + std::to_string(page)}, {"name", "Entry"}};
        });
    // Opening again builds a new stack and a new editor, whose load reads the endless lists; the
    // first editor was filled before they were served.
    openEditor();
    const QString last = QStringLiteral("e-") + QString::number(app::ManagerApi::maxPages);
    for (const auto& list : lists) {
        SCOPED_TRACE(list.box);
        ASSERT_TRUE(combo(list.box));
        // findData answers -1 for a missing row, and index 0 would be the first entry, so a result
        // above 0 means the row was added after it.
        EXPECT_GT(combo(list.box)->findData(last), 0) << "the last row read is offered";
        EXPECT_EQ(noteBeside(combo(list.box)), l.firstPageOnly(app::ManagerApi::maxPages));
    }
}

TEST_F(ProductEditorTest, TheWheelChangesADropDownOnlyOnceItHasTheFocus)
{
    openEditor();
    QComboBox* tax = combo("product-tax");
    const QString loaded = tax->currentText();
    const auto turnWheel = [tax] {
        const QPointF at = QRectF(tax->rect()).center();
        // An angle of 120 is one notch of the wheel turned away from the user, which in a
        // QComboBox steps to the entry above. The loaded tax is therefore expected to have an
        // entry before it.
        QWheelEvent wheel(at, tax->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Sent straight to the drop-down, so the result rests on how the widget treats the event
        // and not on where the pointer is.
        QApplication::sendEvent(tax, &wheel);
    };
    turnWheel();
    EXPECT_EQ(tax->currentText(), loaded) << "the wheel only scrolls the page";
    // A widget reports focus only when its window is the active one, so the window is activated
    // before the focus is set.
    QApplication::setActiveWindow(tax->window());
    tax->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(tax->hasFocus());
    turnWheel();
    EXPECT_NE(tax->currentText(), loaded);
}

TEST_F(ProductEditorTest, ASaveSendsWhatWasChosenAndReloadsWhatTheServerKept)
{
    openEditor();
    // The spaces around the name are typed on purpose: the body and the reloaded field must both
    // hold it trimmed.
    typeName(QStringLiteral("  Ibuprofen forte "));
    combo("product-brand")->setCurrentIndex(1);
    // Qt emits activated when a person picks an entry, not when code sets the index, so the test
    // emits it to make the change count as a choice. Index 1 is the first brand, after the entry
    // for none; index 0 on the unit below picks none and is sent as null.
    emit combo("product-brand")->activated(1);
    combo("product-unit")->setCurrentIndex(0);
    emit combo("product-unit")->activated(0);
    clickOnTop(QStringLiteral("product-active"));
    const qsizetype before = loads();
    clickOnTop(QStringLiteral("product-save"));
    ASSERT_TRUE(reloaded(before));
    const Json body = lastOf("PATCH", QStringLiteral("products/p1")).jsonBody();
    EXPECT_EQ(body["name"], "Ibuprofen forte");
    EXPECT_EQ(body["brand_id"], "brand-1");
    EXPECT_EQ(body["unit_id"], nullptr);
    EXPECT_EQ(body["is_active"], false);
    // Not touched in this test, so the loaded false has to go back as it came.
    EXPECT_EQ(body["tax_inclusive"], false);
    EXPECT_EQ(field(QStringLiteral("product-name"))->text(), QStringLiteral("Ibuprofen forte"));
    EXPECT_EQ(combo("product-brand")->currentText(), QStringLiteral("Corner Care"));
    EXPECT_FALSE(switchOn("product-active"));
}

// A write on the variants reloads the page: what the person typed and has not saved stays,
// and a field they left alone shows what the server holds now.
TEST_F(ProductEditorTest, ATypedNameSurvivesAVariantChangeWhileUntouchedFieldsFollowTheServer)
{
    openEditor();
    typeName(QStringLiteral("Ibuprofen forte"));
    // Changed directly in the server's data after the load, so the editor can learn of it only
    // from the reload.
    catalogue.products[0]["description"] = "Changed at another till.";
    catalogue.products[0]["tax_inclusive"] = true;
    const qsizetype before = loads();
    clickOnTop(QStringLiteral("add-barcode-v1"));
    ASSERT_TRUE(dialogOpen());
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(reloaded(before));
    EXPECT_EQ(field(QStringLiteral("product-name"))->text(), QStringLiteral("Ibuprofen forte"));
    EXPECT_EQ(description()->toPlainText(), QStringLiteral("Changed at another till."));
    EXPECT_TRUE(switchOn("product-tax-inclusive"));
    // The barcode's write must not carry the unsaved name along: the server still holds the old
    // one.
    EXPECT_EQ(catalogue.products[0]["name"], "Ibuprofen 200");
}

TEST_F(ProductEditorTest, ApprovingReloadsAndTheCardGoesOnceTheServerSaysApproved)
{
    openEditor();
    ASSERT_TRUE(shownOnTop(QStringLiteral("product-pending")));
    const qsizetype before = loads();
    clickOnTop(QStringLiteral("product-approve"));
    ASSERT_TRUE(reloaded(before));
    // The approval is told by the path alone; nothing is sent in the body.
    EXPECT_EQ(lastOf("POST", QStringLiteral("products/p1/approve")).body, QByteArray());
    EXPECT_FALSE(shownOnTop(QStringLiteral("product-pending")));
    EXPECT_EQ(catalogue.products[0]["approval_status"], "approved");
}

TEST_F(ProductEditorTest, ARejectionWithoutAReasonSendsNothing)
{
    openEditor();
    const qsizetype before = writes();
    // An empty reason and one of spaces only are both treated as no reason.
    for (const char* reason : {"", "   "}) {
        SCOPED_TRACE(std::string("reason '") + reason + "'");
        clickOnTop(QStringLiteral("product-reject"));
        ASSERT_TRUE(inDialog(QStringLiteral("ask-text")));
        typeInto(QStringLiteral("ask-text"), QString::fromLatin1(reason));
        QTest::keyClick(inDialog(QStringLiteral("ask-text")), Qt::Key_Return);
        settle();
        // The test does not settle whether the dialog stays open after such an answer. If it does,
        // it is closed here, so that the next round can press the button again.
        if (QDialog* dialog = topDialog())
            dialog->reject();
        settle();
    }
    EXPECT_EQ(writes(), before);
    EXPECT_TRUE(shownOnTop(QStringLiteral("product-pending")));
}

// A product rejected or deleted is gone from the detail that opened the editor, so both close.
TEST_F(ProductEditorTest, ARejectionOrADeletionClosesTheEditorAndTheDetailUnderIt)
{
    const struct {
        const char* name;
        const char* button;
        std::function<void(ProductEditorTest&)> answer;
        QByteArray method;
        const char* path;
    } writes[] = {
        {"reject", "product-reject",
         [](ProductEditorTest& test) {
             test.typeInto(QStringLiteral("ask-text"), QStringLiteral("Not sold here"));
             QTest::keyClick(test.inDialog(QStringLiteral("ask-text")), Qt::Key_Return);
         },
         "POST", "products/p1/reject"},
        {"delete", "product-delete",
         [](ProductEditorTest& test) { test.press(QStringLiteral("confirm-yes")); }, "DELETE",
         "products/p1"},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.name);
        // Put back for each round, since the round before took the product out of use by rejecting
        // or deleting it.
        catalogue.products = Json::array({edited()});
        QWidget* root = openRoot();
        ASSERT_TRUE(app::push(root, new app::ProductDetailScreen(providers, "p1")));
        ASSERT_TRUE(waitFor([&] { return shownOnTop(QStringLiteral("product-edit")); }));
        clickOnTop(QStringLiteral("product-edit"));
        ASSERT_TRUE(waitFor([&] { return loaderShows(app::ManagerLoaderBase::Shown::content); }));
        // Root, detail and editor. The wait for a depth of 1 below then shows that two pages
        // closed, not just the editor.
        ASSERT_EQ(stack->depth(), 3);
        clickOnTop(QString::fromLatin1(write.button));
        ASSERT_TRUE(dialogOpen());
        write.answer(*this);
        ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; }));
        EXPECT_EQ(top(), root);
        EXPECT_EQ(countOf(write.method, QString::fromLatin1(write.path)), 1);
    }
    // Counted over both rounds: the rejection is recorded once and the deletion adds none.
    EXPECT_EQ(productEditor.rejections.size(), 1u);
    EXPECT_EQ(productEditor.rejections[0]["reason"], "Not sold here");
}

// Mended: the rejection kept a raw pointer to its button while the reason was asked, and a
// variant's write pressed meanwhile reloaded the editor and deleted it (a use after free under
// the sanitizers). Now the reason is asked while the editor's write holds every control.
TEST_F(ProductEditorTest, AVariantPressedWhileTheReasonIsAskedSendsNothing)
{
    openEditor();
    clickOnTop(QStringLiteral("product-reject"));
    ASSERT_TRUE(inDialog(QStringLiteral("ask-text")));
    pressAnotherWrite();
    typeInto(QStringLiteral("ask-text"), QStringLiteral("Not sold here"));
    QTest::keyClick(inDialog(QStringLiteral("ask-text")), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return productEditor.rejections.size() == 1; }));
    // Gives a write that was wrongly let through the time to reach the server before the total is
    // taken. The one write left is the rejection.
    settle();
    EXPECT_EQ(writes(), 1);
}

// The title bar's buttons need only the product's id: they work while the load has failed.
TEST_F(ProductEditorTest, DeletingWorksWhileTheProductFailsToLoad)
{
    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("products/p1"), 1);
    // Pushed by hand because openEditor expects the content to appear, and here the load must end
    // in the problem panel.
    QWidget* root = openRoot();
    ASSERT_TRUE(app::push(root, new app::ProductEditScreen(providers, "p1")));
    // The deletion goes to the same path as the load. Waiting for the panel makes sure that the
    // load has met the fault before the button is pressed.
    ASSERT_TRUE(waitFor([&] { return loaderShows(app::ManagerLoaderBase::Shown::problem); }));
    clickOnTop(QStringLiteral("product-delete"));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; }));
    EXPECT_TRUE(catalogue.products.empty());
}

TEST_F(ProductEditorTest, APhotoIsSentAsTheImagePartUnderItsName)
{
    openEditor();
    choosePhoto(QStringLiteral("ibuprofen.webp"), 2048);
    const qsizetype before = loads();
    clickOnTop(QStringLiteral("product-photo"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.catPhotoSaved(); }));
    ASSERT_EQ(productEditor.photos.size(), 1u);
    EXPECT_EQ(productEditor.photos[0].productId, "p1");
    EXPECT_EQ(productEditor.photos[0].part, QStringLiteral("image"));
    EXPECT_EQ(productEditor.photos[0].fileName, QStringLiteral("ibuprofen.webp"));
    EXPECT_EQ(productEditor.photos[0].size, 2048);
    // Saving a photo does not read the product again, so what is typed in the form is not put
    // through a reload.
    EXPECT_EQ(loads(), before);

    // No file chosen, as when the person closes the chooser: the press ends there and the count of
    // photos stays at one.
    app::setFileChooser([](const QString&, const QStringList&) { return std::nullopt; });
    clickOnTop(QStringLiteral("product-photo"));
    settle();
    EXPECT_EQ(productEditor.photos.size(), 1u);
}

// A photo over the limit is refused before a byte of it is read, let alone sent.
TEST_F(ProductEditorTest, APhotoOverTheLimitIsRefusedAndNothingIsSent)
{
    openEditor();
    // One byte over the limit. The second half of the test uses a file of exactly the limit, which
    // must be accepted, so the limit itself is allowed.
    choosePhoto(QStringLiteral("huge.png"), app::maxPhotoBytes + 1);
    const qsizetype before = writes();
    clickOnTop(QStringLiteral("product-photo"));
    // Waits for any message and compares afterwards, so that a wrong one fails with its text shown
    // and not as a wait that ran out.
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), l.catPhotoTooLarge());
    EXPECT_EQ(writes(), before);

    choosePhoto(QStringLiteral("largest.png"), app::maxPhotoBytes);
    clickOnTop(QStringLiteral("product-photo"));
    ASSERT_TRUE(waitFor([&] { return productEditor.photos.size() == 1; }));
    EXPECT_EQ(productEditor.photos[0].size, app::maxPhotoBytes);
}

// The upload is not watched: a refused photo leaves the manager signed in; a refused save of
// the details ends the session as every other call does.
TEST_F(ProductEditorTest, ARefusedPhotoKeepsTheSessionAndARefusedSaveEndsIt)
{
    openEditor();
    choosePhoto(QStringLiteral("ibuprofen.png"), 64);
    server.fault(FakeAnswer::error(401, "unauthenticated"), QStringLiteral("products/p1/image"), 1);
    clickOnTop(QStringLiteral("product-photo"));
    ASSERT_TRUE(waitFor([&] { return countOf("POST", QStringLiteral("products/p1/image")) == 1; }));
    // The photo's write holds the whole editor until its answer is in.
    ASSERT_TRUE(waitFor([&] {
        auto* save = onTop<QAbstractButton>(QStringLiteral("product-save"));
        return save && save->isEnabled();
    }));
    EXPECT_TRUE(signedIn());

    // Set only now, because the load in openEditor reads the same path and would have met the
    // fault in place of the save.
    server.fault(FakeAnswer::error(401, "unauthenticated"), QStringLiteral("products/p1"), 1);
    clickOnTop(QStringLiteral("product-save"));
    ASSERT_TRUE(waitFor([&] { return countOf("PATCH", QStringLiteral("products/p1")) == 1; }));
    // The request is counted when it reaches the server; the session ends only after the refusal
    // has come back, so this needs a wait of its own.
    EXPECT_TRUE(waitFor([&] { return !signedIn(); }));
}

// An answer the editor cannot act on shows the problem panel rather than cards whose writes
// would name ids it made up, or a price it guessed.
TEST_F(ProductEditorTest, AProductItCannotReadFailsTheLoad)
{
    const struct {
        const char* name;
        std::function<void(Json&)> spoil;
    } answers[] = {
        {"variants not a list",
         [](Json& p) {
             // The JSON library reads one pair that begins with a string as an object, so the
             // variants become an object with an id and are no longer a list.
             p["variants"] = {{"id", "v1"}};
         }},
        {"a variant without an id", [](Json& p) { p["variants"][1].erase("id"); }},
        {"a variant id that is a number", [](Json& p) { p["variants"][1]["id"] = 7; }},
        {"a pack without an id", [](Json& p) { p["variants"][0]["pack_sizes"][0].erase("id"); }},
        {"a price as text", [](Json& p) { p["variants"][0]["price"] = "25.00"; }},
        {"a price with a fraction", [](Json& p) { p["variants"][0]["price"] = 25.5; }},
        {"barcodes not a list", [](Json& p) { p["variants"][0]["barcodes"] = "5000001"; }},
    };
    QWidget* root = openRoot();
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        // A whole product each time with one thing spoiled, so a failed load can be put down to
        // that one thing.
        catalogue.products = Json::array({edited()});
        answer.spoil(catalogue.products[0]);
        ASSERT_TRUE(app::push(root, new app::ProductEditScreen(providers, "p1")));
        ASSERT_TRUE(waitFor([&] { return loaderShows(app::ManagerLoaderBase::Shown::problem); }));
        EXPECT_FALSE(onTop(QStringLiteral("product-variants")));
        // Back to the root page, so that the next round's problem panel cannot be the one left by
        // this round.
        stack->pop();
        settle();
    }
    catalogue.products = Json::array({edited()});
    // A missing list is accepted, unlike one of the wrong kind above.
    catalogue.products[0].erase("variants");
    ASSERT_TRUE(app::push(root, new app::ProductEditScreen(providers, "p1")));
    EXPECT_TRUE(waitFor([&] { return loaderShows(app::ManagerLoaderBase::Shown::content); }))
        << "a product without variants is read as one with none";
}

} // namespace
} // namespace pos::test
