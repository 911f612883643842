// The online catalogue against the fake server: the lines, the search, reading on, the
// switches that show the server's value and the photo sent from the file picker.
#include "pos_app/screens/back_office/online/online_catalog_screen.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/online/online_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace pos::test {
namespace {

// Seeds the fake store with products, opens the catalogue screen and works it through its widgets,
// then checks both what the lines show and what the server recorded. Widgets are found by object
// names built from the product name, so names within a test must differ. Products are added before
// the screen opens, so that its first load finds them, and a prepared server answer is set before
// the tap that should meet it. Replies arrive through the event loop, which is why tests wait for
// a visible result or a request count before checking further.
class OnlineCatalogTest : public OnlineTest {
protected:
    // The price is always 150, which the lines show as "1.50". With the defaults a product is
    // active, has no photo and is unpublished, so its switch starts off.
    void addProduct(const std::string& id, const std::string& name, bool hasImage = false,
                    bool active = true, bool published = false)
    {
        store.addProduct({{"id", id},
                          {"name", name},
                          {"price", 150},
                          {"has_image", hasImage},
                          {"is_active", active},
                          {"online_published", published}});
    }
    // Gives null when the list has no such line, which tests use to check absence. Look the line
    // up again after a reload instead of keeping the pointer.
    app::ChoiceTile* line(const QString& name)
    {
        return find<app::ChoiceTile>(QStringLiteral("online-") + name);
    }
    // The texts of the line's switch: its title and the facts under it.
    QStringList lineTexts(const QString& name)
    {
        QStringList texts;
        // isVisibleTo asks whether the text would show if the line did, so hidden labels are left
        // out even when the line itself is not on screen.
        for (auto* text : line(name)->findChildren<app::ThemedText*>())
            if (text->isVisibleTo(line(name)))
                texts << text->text();
        return texts;
    }
    void search(const QString& text)
    {
        auto* field = find<QLineEdit>(QStringLiteral("online-search"));
        field->setText(text);
        // setText does not emit returnPressed, so the key press is what submits the search.
        QTest::keyClick(field, Qt::Key_Return);
        loaded();
    }
};

TEST_F(OnlineCatalogTest, ALineShowsThePriceThenNoPhotoThenDeactivate)
{
    addProduct("p1", "Zinc", true);
    addProduct("p2", "Iron");
    addProduct("p3", "Folic acid", false, false);
    open<app::OnlineCatalogScreen>();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(lineTexts(QStringLiteral("Zinc")), (QStringList{"Zinc", "1.50"}));
    EXPECT_EQ(lineTexts(QStringLiteral("Iron")), (QStringList{"Iron", "1.50 · no photo"}));
    EXPECT_EQ(lineTexts(QStringLiteral("Folic acid")),
              (QStringList{"Folic acid", "1.50 · no photo · Deactivate"}));
}

TEST_F(OnlineCatalogTest, TheSearchIsTrimmedAndAnEmptyOneSendsNone)
{
    addProduct("p1", "Zinc");
    addProduct("p2", "Iron");
    open<app::OnlineCatalogScreen>();
    ASSERT_TRUE(loaded());
    const RecordedRequest first = lastRequestTo(QStringLiteral("online-catalog"));
    // The parameter must be missing altogether; one sent with an empty value would fail here.
    EXPECT_FALSE(first.queryItem(QStringLiteral("search")));
    EXPECT_EQ(first.queryItem(QStringLiteral("per_page")), QStringLiteral("100"));

    search(QStringLiteral("  zi  "));
    EXPECT_EQ(lastRequestTo(QStringLiteral("online-catalog")).queryItem(QStringLiteral("search")),
              QStringLiteral("zi"));
    EXPECT_TRUE(line(QStringLiteral("Zinc")));
    EXPECT_FALSE(line(QStringLiteral("Iron")));
    // Trimming applies to the request only: "zi" is sent while the field keeps the spaces as
    // typed.
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("online-search"))->text(), QStringLiteral("  zi  "));

    search(QStringLiteral("   "));
    EXPECT_FALSE(
        lastRequestTo(QStringLiteral("online-catalog")).queryItem(QStringLiteral("search")));
}

TEST_F(OnlineCatalogTest, MoreThanAHundredProductsReadOnWithShowMore)
{
    // With 100 to a page, the first load brings products 1 to 100 and the second the last 20,
    // after which the button goes. The checks rely on the order of adding: sorted as text,
    // "Product 101" would come before "Product 11".
    for (int i = 1; i <= 120; ++i)
        addProduct("p" + std::to_string(i), "Product " + std::to_string(i));
    open<app::OnlineCatalogScreen>();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(line(QStringLiteral("Product 100")));
    EXPECT_FALSE(line(QStringLiteral("Product 101")));
    tap(QStringLiteral("load-more"));
    ASSERT_TRUE(waitFor([&] { return line(QStringLiteral("Product 120")) != nullptr; }));
    EXPECT_FALSE(shown(QStringLiteral("load-more")));
}

TEST_F(OnlineCatalogTest, ASwitchShowsTheServersValueNeverItsOwnTap)
{
    addProduct("p1", "Zinc");
    open<app::OnlineCatalogScreen>();
    ASSERT_TRUE(loaded());
    const QString path = QStringLiteral("products/p1/online");
    // This answer serves one request, so the second tap meets its own answer and the third reaches
    // the store.
    server.fault(FakeAnswer::json(403, {{"code", "forbidden"}}), path, 1);
    tap(QStringLiteral("online-Zinc"));
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    EXPECT_FALSE(line(QStringLiteral("Zinc"))->isChecked()) << "a refused switch stays";
    EXPECT_TRUE(line(QStringLiteral("Zinc"))->isEnabled());

    // The answer reports success but leaves the store unchanged, so a switch that trusted the tap
    // would wrongly turn on. Holding it back gives time to look at the line while the request
    // runs.
    server.fault(FakeAnswer::json(200, {{"data", Json::object()}}).held(), path, 1);
    tap(QStringLiteral("online-Zinc"));
    // Two requests: the refused one and this one.
    ASSERT_TRUE(waitFor([&] { return requestsTo(path) == 2; }));
    EXPECT_FALSE(line(QStringLiteral("Zinc"))->isEnabled()) << "held while its request runs";
    EXPECT_FALSE(line(QStringLiteral("Zinc"))->isChecked());
    // Counted before the release, so that the reload it causes can be told from earlier loads.
    const qsizetype lists = requestsTo(QStringLiteral("online-catalog"));
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("online-catalog")) > lists; }));
    // The list loads again before anything is given back.
    ASSERT_TRUE(waitFor(
        [&] { return line(QStringLiteral("Zinc")) && line(QStringLiteral("Zinc"))->isEnabled(); }));

    // No prepared answer is left, so this tap changes the store and the reload brings back the
    // checked state.
    tap(QStringLiteral("online-Zinc"));
    ASSERT_TRUE(waitFor(
        [&] { return line(QStringLiteral("Zinc")) && line(QStringLiteral("Zinc"))->isChecked(); }));
    EXPECT_EQ(lastRequestTo(path).jsonBody(), Json({{"online_published", true}}));
    EXPECT_TRUE(store.catalog()[0]["online_published"]);
}

TEST_F(OnlineCatalogTest, APickedPhotoIsSentAsItIsAndACancelledPickerSendsNothing)
{
    addProduct("p1", "Zinc");
    open<app::OnlineCatalogScreen>();
    ASSERT_TRUE(loaded());
    // Counts requests to every path, so anything sent after the cancel would show.
    const qsizetype before = server.requests().size();
    tap(QStringLiteral("photo-Zinc"));
    ASSERT_TRUE(waitFor([] { return picker() != nullptr; })) << "no picker";
    EXPECT_TRUE(picker()->nameFilters().join(u' ').contains(QStringLiteral("*.webp")));
    picker()->reject();
    // Nothing is expected to happen, so there is no condition to wait for; these rounds let queued
    // work run first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_EQ(snack(), QString());

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("zinc.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not really a png");
    // Closing flushes the buffer, so the bytes are on disk before the screen reads them.
    file.close();
    tap(QStringLiteral("photo-Zinc"));
    ASSERT_TRUE(waitFor([] { return picker() != nullptr; }));
    picker()->setDirectory(folder.path());
    // "fileNameEdit" is the object name of the name field inside Qt's own file dialog, so this
    // needs the non-native picker.
    picker()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    // accept is protected in QFileDialog but public in QDialog. The cast makes the call possible,
    // and being virtual it still runs the file dialog's version.
    static_cast<QDialog*>(picker())->accept();
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), l.catPhotoSaved());
    const RecordedRequest sent = lastRequestTo(QStringLiteral("products/p1/image"));
    // The part carries the bare file name, without the temporary folder's path.
    EXPECT_TRUE(sent.body.contains("name=\"image\"; filename=\"zinc.png\""));
    // The content is no valid image, so finding it unchanged shows that the photo was not decoded
    // and encoded again.
    EXPECT_TRUE(sent.body.contains("not really a png"));
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(waitFor(
        [&] { return lineTexts(QStringLiteral("Zinc")).value(1) == QStringLiteral("1.50"); }));
}

} // namespace
} // namespace pos::test
