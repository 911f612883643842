// Finding a module: the matching rule, the dialog's hits, Enter and Escape, its place in the
// window, and the shortcut that opens it.
#include "pos_app/shell/module_search.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/shell/shell_fixture.h"

#include <QLineEdit>
#include <QAbstractButton>
#include <QLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace pos::test {
namespace {

using namespace pos::app;

TEST(ModuleMatchesTest, EveryTermSomewhereInTitleHelpOrGroup)
{
    // The owner's modules serve as the test data, so the table below relies on their real titles,
    // helps and group labels.
    const auto modules = modulesFor("owner");
    const struct {
        const char* id;
        QString query;
        bool matches;
    } cases[] = {
        {"receive", QStringLiteral("stock sup"), true},  // help holds both, in two words
        {"stock", QStringLiteral("STOCK LEVELS"), true}, // case folded
        {"stock", QStringLiteral("   "), true},          // blanks only: no terms
        {"stock", QString(), true},
        {"stock", QStringLiteral("\t levels\u00a0 inventory\u2003"), true}, // Unicode blanks
        {"suppliers", QStringLiteral("purchasing sup"), true}, // the group label counts
        {"customers", QStringLiteral("balances invoices"), true},
        {"stock", QStringLiteral("levels lunch"), false}, // every term must occur
        {"stock", QStringLiteral("stocklevels"), false},
        {"route-sell", QStringLiteral("checkout"), true},
    };
    const AppLocalizations l = english();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString() + " / " + c.id);
        EXPECT_EQ(moduleMatches(moduleById(modules, QString::fromLatin1(c.id)), c.query, l),
                  c.matches);
    }
}

TEST(ModuleMatchesTest, FoldsCaseBeyondAsciiTheSameInEveryLocale)
{
    BusinessModule module;
    module.title = QStringLiteral("İade ÇIKIŞI");
    module.group = BusinessGroup::purchasing;
    const AppLocalizations l = english();
    QLocale::setDefault(QLocale(QStringLiteral("tr")));
    // A Turkish lower case would give a dotless ı; the Unicode mapping gives i in every locale.
    EXPECT_TRUE(moduleMatches(module, QStringLiteral("ÇIKIŞI"), l));
    EXPECT_TRUE(moduleMatches(module, QStringLiteral("çikişi"), l));
    EXPECT_FALSE(moduleMatches(module, QStringLiteral("çıkışı"), l));
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow. The checks above are EXPECT and not ASSERT, so a failure still reaches this line.
    QLocale::setDefault(QLocale(QStringLiteral("en")));
}

class ModuleSearchDialogTest : public ShellTest {
protected:
    // Shows a plain page, opens the search over it and collects in m_paths the paths it asks to
    // open. Processing the events lets focus and layout settle before the test looks at them.
    ModuleSearchDialog* open(QSize windowSize = {1000, 800})
    {
        show(new QWidget, windowSize);
        m_dialog = showModuleSearch(&window(), modulesFor("owner"),
                                    [this](const QString& path) { m_paths.append(path); });
        QCoreApplication::processEvents();
        return m_dialog;
    }
    QLineEdit* field() { return m_dialog->findChild<QLineEdit*>("module-search-field"); }
    // Clears first, so a second call replaces the query, then types key by key so that the hits
    // are rebuilt as for a user.
    void type(const QString& text)
    {
        field()->clear();
        QTest::keyClicks(field(), text);
    }

    // Turns null when the dialog is destroyed, which is how the tests tell that it has closed.
    QPointer<ModuleSearchDialog> m_dialog;
    QStringList m_paths;
};

TEST_F(ModuleSearchDialogTest, TypingFiltersAndEnterOpensTheFirstHit)
{
    open();
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_EQ(field()->placeholderText(), english().navSearchHint());
    // An empty query has no terms, so each module is a hit.
    EXPECT_EQ(m_dialog->hitIds().size(), int(modulesFor("owner").size()));

    type(QStringLiteral("stock sup"));
    EXPECT_EQ(m_dialog->hitIds(), QStringList{QStringLiteral("receive")});
    EXPECT_TRUE(m_dialog->findChild<QWidget*>("search-hit-receive"));
    // The stock module lacks the second term "sup", so its row must be gone although "stock"
    // matches.
    EXPECT_FALSE(m_dialog->findChild<QWidget*>("search-hit-stock"));

    type(QStringLiteral("stock"));
    EXPECT_EQ(m_dialog->hitIds().first(), QStringLiteral("products"));
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(m_paths, QStringList{QStringLiteral("/business/products")});
    // The dialog is not gone as soon as Return is handled; its destruction is waited for before
    // the pointer is checked.
    settle();
    EXPECT_TRUE(m_dialog.isNull());
}

// Every change of the text replaces the query and rebuilds the hits: each key typed or erased,
// and text put in at once (a paste), before any Return.
TEST_F(ModuleSearchDialogTest, EveryChangeOfTheTextRebuildsTheHits)
{
    open();
    // Applies the matching rule directly to the same modules, so the dialog must agree with it in
    // both content and order.
    const auto expected = [](const QString& query) {
        QStringList ids;
        for (const BusinessModule& module : modulesFor("owner"))
            if (moduleMatches(module, query, english()))
                ids << module.id;
        return ids;
    };
    // Reads the ids back from the row widgets. The prefix "search-hit-" has 11 characters, so
    // "search-hit-stock" gives "stock". Rows that are hidden are left out.
    const auto shownRows = [this] {
        QStringList ids;
        for (QWidget* row : m_dialog->findChildren<QWidget*>())
            if (row->objectName().startsWith("search-hit-") && row->isVisibleTo(m_dialog))
                ids << row->objectName().mid(11);
        return ids;
    };
    // The steps build on each other: "s", "st", "sto", then Backspace back to "st". setText and
    // clear replace the whole text in one change.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"s", [this] { QTest::keyClick(field(), Qt::Key_S); }},
        {"st", [this] { QTest::keyClick(field(), Qt::Key_T); }},
        {"sto", [this] { QTest::keyClick(field(), Qt::Key_O); }},
        {"st", [this] { QTest::keyClick(field(), Qt::Key_Backspace); }},
        {"team", [this] { field()->setText(QStringLiteral("team")); }},
        {"", [this] { field()->clear(); }},
    };
    for (const auto& [text, change] : changes) {
        SCOPED_TRACE(text);
        change();
        // Stops here if a key did not reach the field, since the comparisons below would then be
        // for another query.
        ASSERT_EQ(field()->text(), QString::fromLatin1(text));
        EXPECT_EQ(m_dialog->hitIds(), expected(QString::fromLatin1(text)));
        QStringList rows = shownRows();
        QStringList hits = m_dialog->hitIds();
        // The order in which child widgets are found need not be that of the list, so both sides
        // are sorted. The order of the hits was already compared above.
        rows.sort();
        hits.sort();
        EXPECT_EQ(rows, hits) << "the rows shown are the hits";
    }
    EXPECT_TRUE(m_paths.isEmpty()) << "no Return, no navigation";
}

// A module's whole name typed opens that module, though another one before it in the list
// matches through its help or group.
TEST_F(ModuleSearchDialogTest, EnterOpensTheModuleTheQueryNamesBeforeOneFoundThroughItsHelp)
{
    const struct {
        const char* query;
        const char* path;
    } cases[] = {
        {"Accounting", "/business/accounting"}, // expenses' help names accounts; its group too
        {"Stores", "/business/stores"},         // team's help names stores
        {"stock levels", "/business/stock"},
        {"books", "/business/accounting"}, // no title holds it: the first hit still opens
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.query);
        // One list collects the paths of all cases, so it is emptied to hold only this case's
        // navigation.
        m_paths.clear();
        open();
        type(QString::fromLatin1(each.query));
        ASSERT_FALSE(m_dialog->hitIds().isEmpty());
        QTest::keyClick(field(), Qt::Key_Return);
        EXPECT_EQ(m_paths, QStringList{QString::fromLatin1(each.path)});
        // Lets the dialog close before the next round, because showModuleSearch hands back a
        // search that is still open.
        settle();
    }
}

TEST_F(ModuleSearchDialogTest, TappingAHitOpensItsModule)
{
    open();
    // The second call passes no modules and no callback, and still gets the open dialog back. The
    // click below shows that the first call's modules and callback stay in use.
    EXPECT_EQ(showModuleSearch(&window(), {}, {}), m_dialog.data()); // one search at a time
    type(QStringLiteral("quot"));
    auto* hit = m_dialog->findChild<QWidget*>("search-hit-route-quotations");
    ASSERT_TRUE(hit);
    QTest::mouseClick(hit, Qt::LeftButton);
    EXPECT_EQ(m_paths, QStringList{QStringLiteral("/quotations")});
}

TEST_F(ModuleSearchDialogTest, WithoutHitsItSaysSoAndEnterDoesNothing)
{
    open();
    // The two spaces are deliberate: the message repeats the text as typed, without tidying the
    // blanks.
    type(QStringLiteral("Lunch  break"));
    const auto* empty = m_dialog->findChild<ThemedText*>("module-search-empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(), english().navSearchEmpty(u"Lunch  break"));
    // The Enter of the number pad, a different key from the Return used in the other tests.
    QTest::keyClick(field(), Qt::Key_Enter);
    settle();
    EXPECT_TRUE(m_paths.isEmpty());
    EXPECT_FALSE(m_dialog.isNull());
}

TEST_F(ModuleSearchDialogTest, EscapeAndTheBarrierCloseItWithoutGoingAnywhere)
{
    open();
    type(QStringLiteral("stock"));
    QTest::keyClick(field(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(m_dialog.isNull());

    open();
    // A click at (5, 5) inside the card must not count as one on the barrier behind it.
    QTest::mouseClick(m_dialog->card(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(m_dialog.isNull());
    // The same point in the dialog's own coordinates lies outside the card, which keeps 16 from
    // the edges, so it hits the barrier.
    QTest::mouseClick(m_dialog, Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_TRUE(m_dialog.isNull());
    EXPECT_TRUE(m_paths.isEmpty());
}

TEST_F(ModuleSearchDialogTest, SitsAboveTheCentreWithinItsLimits)
{
    open({1000, 800});
    const QRect large = m_dialog->card()->geometry();
    EXPECT_EQ(large.width(), 560);
    EXPECT_EQ(large.height(), 520);
    // Centred across: (1000 - 560) / 2 = 220.
    EXPECT_EQ(large.left(), 220);
    // Of the height 800 the margins leave 768, and a card of 520 leaves 248 free. A fifth of that,
    // 49, goes above the card, so its top is at 65.
    EXPECT_EQ(large.top(), 16 + (768 - 520) / 5); // alignment -0.6

    window().resize(400, 300);
    QCoreApplication::processEvents();
    const QRect small = m_dialog->card()->geometry();
    // The window is now smaller than the card's greatest size, so the card fills it up to the
    // margins: 400 - 32 = 368 and 300 - 32 = 268.
    EXPECT_EQ(small, QRect(16, 16, 368, 268));

    // Back to the large size, so the card is short because of its content and not for lack of
    // room.
    window().resize(1000, 800);
    type(QStringLiteral("zzz"));
    EXPECT_LT(m_dialog->card()->height(), 200); // a short answer, a short card
}

TEST_F(ModuleSearchDialogTest, HitsKeepTheirTwoLinesWhereTheCardScrolls)
{
    // The heights run from 800 down to 300, so the list is tried where many rows have to scroll
    // and where only a few fit.
    for (const QSize size : {QSize(1280, 720), QSize(1000, 800), QSize(400, 300)}) {
        SCOPED_TRACE(size.width());
        open(size);
        // The anchored pattern picks the rows by the start of their object name, whichever modules
        // they belong to.
        const auto hits = m_dialog->findChildren<QAbstractButton*>(
            QRegularExpression(QStringLiteral("^search-hit-")));
        ASSERT_FALSE(hits.isEmpty());
        for (QAbstractButton* hit : hits) {
            SCOPED_TRACE(hit->objectName().toStdString());
            // The layout's total hint includes its margins, so a row at least this high has room
            // for all it holds.
            EXPECT_GE(hit->height(), hit->layout()->totalSizeHint().height())
                << "a row squeezed under its title and help";
        }
    }
}

TEST_F(ModuleSearchDialogTest, WhatIsTypedResizesTheCardAroundTheFieldAndTheWholeAnswer)
{
    // The order matters: the card goes from some hits to the empty message and then to the full
    // list, so it has to shrink and grow again in the same dialog.
    const struct {
        const char* typed;
        bool hits;
    } cases[] = {{"stock", true}, {"Lunch break", false}, {"", true}};
    open({1280, 720});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(QString::fromLatin1(c.typed));
        QCoreApplication::processEvents();
        // The field must keep its natural height through each change; the results are what gives
        // way.
        EXPECT_EQ(field()->height(), field()->sizeHint().height()) << "the field squeezed";
        EXPECT_EQ(m_dialog->hitIds().isEmpty(), !c.hits);
        // Below its greatest height the card holds the whole answer: nothing to scroll.
        const auto* results = m_dialog->findChild<QScrollArea*>();
        ASSERT_TRUE(results);
        // 520 is the card's greatest height. Only at that height may the results scroll; a shorter
        // card still had room to grow.
        if (m_dialog->card()->height() < 520)
            EXPECT_EQ(results->verticalScrollBar()->maximum(), 0) << "the answer cut";
    }
}

class ShortcutTest : public ShellTest {};

TEST_F(ShortcutTest, CtrlOrMetaKOpensFromInsideItsChildOnly)
{
    int opened = 0;
    auto* inside = new QLineEdit;
    auto* outside = new QLineEdit;
    auto* host = new QWidget;
    auto* layout = new QHBoxLayout(host);
    // The shortcut wraps only the first field. The second is its sibling in the same window, so
    // keys sent there show that the shortcut is not window-wide.
    layout->addWidget(new ModuleSearchShortcut([&opened] { ++opened; }, inside));
    layout->addWidget(outside);
    show(host);

    // The keypad flag is ignored, while an added Shift or Alt makes it another key combination
    // that must not open the search.
    const struct {
        QWidget* target;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } cases[] = {
        {inside, Qt::ControlModifier, true},
        {inside, Qt::MetaModifier, true},
        {inside, Qt::ControlModifier | Qt::KeypadModifier, true},
        {inside, Qt::ControlModifier | Qt::ShiftModifier, false},
        {inside, Qt::ControlModifier | Qt::AltModifier, false},
        {inside, Qt::MetaModifier | Qt::ShiftModifier, false},
        {inside, Qt::NoModifier, false},
        {outside, Qt::ControlModifier, false},
        {outside, Qt::MetaModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        opened = 0;
        // A click is a press and a release, so a count of exactly 1 also shows that the release
        // does not open it a second time.
        QTest::keyClick(c.target, Qt::Key_K, c.modifiers);
        EXPECT_EQ(opened, c.opens ? 1 : 0);
    }
    // Held down, the key repeats and each repeat opens again.
    opened = 0;
    // The last argument marks the event as an auto-repeat, which keyClick does not produce, so the
    // event is built by hand.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, QStringLiteral("k"), true);
    QApplication::sendEvent(inside, &repeat);
    QApplication::sendEvent(inside, &repeat);
    EXPECT_EQ(opened, 2);
    // The field inside did not take Ctrl+K as its own edit.
    inside->setText(QStringLiteral("abc"));
    // In a line edit Ctrl+K can delete from the cursor to the end. With the cursor at 0 that would
    // remove all of "abc", so the field would show it if the key got through.
    inside->setCursorPosition(0);
    QTest::keyClick(inside, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(inside->text(), QStringLiteral("abc"));
}

} // namespace
} // namespace pos::test
