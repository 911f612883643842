// The scanner settings page on the seeded till: what Save stores, the last scans with the
// keyboard-wedge scanner attached around the page, the camera button and a failing store.
#include "pos_app/hardware/scanners.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/hardware/scanner_settings_screen.h"
#include "pos_app/shell/keyboard_scanner_listener.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/screens/platform_inputs.h"
#include "tests/support/await_task.h"
#include "tests/support/till_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using testing::ElementsAre;

// Checks the page's two number parsers against a table, then drives a live settings page through
// its widgets and keystrokes. The fixture places the page inside the keyboard listener in the
// till's window, so keys sent to that window can end up in a focused input or in the list of last
// scans. Each page test calls open() before the other page helpers, because they dereference the
// page it creates. Stored values are reloaded through the settings provider, which keeps what the
// page shows apart from what a save wrote.
TEST(ScannerSettingsInputTest, TypedNumbersAreLimited)
{
    struct Case {
        const char* typed;
        std::int64_t gap;
        std::int64_t minLength;
    };
    // Numbers are clamped, the gap to 10..500 and the minimum length to 1..64, while text that is
    // no number gives the defaults 50 and 4. So "7" becomes a gap of 10 but stays a length of 7,
    // and "900" becomes 500 and 64.
    const Case cases[] = {
        {"", 50, 4},
        {"7", 10, 7},
        {"900", 500, 64},
        {"0", 10, 1},
        {"100", 100, 64},
        {"10", 10, 10},
        {"500", 500, 64},
        {"64", 64, 64},
        {"007", 10, 7},
        {" 42 ", 42, 42},
        {"-5", 10, 1},
        {"abc", 50, 4},
        {"99999999999999999999999", 500, 64}, // past 64 bits: a big number, not none
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(app::scannerGapFromInput(typed), c.gap) << c.typed;
        EXPECT_EQ(app::scannerMinLengthFromInput(typed), c.minLength) << c.typed;
    }
}

class ScannerSettingsScreenTest : public TillTest {
protected:
    // Call this before open(), so that the page is built with the override in place.
    void useCamera(bool camera)
    {
        providers.overrideWith(
            app::platformInfoProvider,
            app::Provider<std::shared_ptr<const hw::PlatformInfo>>(
                [camera](app::Ref) { return std::make_shared<Inputs>(camera); }));
    }
    // The page inside the keyboard-wedge listener, as every routed page is.
    app::ScannerSettingsScreen* open()
    {
        auto* layout = new QVBoxLayout(window.get());
        page = new app::ScannerSettingsScreen(providers);
        listener = new app::KeyboardScannerListener(page, providers);
        layout->addWidget(listener);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The working copy is empty until the settings have loaded; waiting here lets tests read
        // the inputs straight after open().
        EXPECT_TRUE(waitFor([&] { return page->workingCopy().has_value(); }));
        return page;
    }
    app::HardwareSettings stored()
    {
        // Read back from the database, not from the page's state.
        providers.invalidate(app::hardwareSettingsProvider);
        return awaitTask(app::awaitData(providers, app::hardwareSettingsProvider));
    }
    void save()
    {
        press(QStringLiteral("scanner-save"));
        // A success and a failure both show their text in this label, so its visibility alone does
        // not tell them apart; callers check the text.
        waitFor([&] { return info().isVisible(); });
    }
    app::ThemedText& info() { return *page->findChild<app::ThemedText*>("scanner-info"); }
    // Before the first scan the list holds a placeholder text, so the result is then one entry,
    // "No scans yet.", and not an empty list.
    QStringList lastScans()
    {
        QStringList codes;
        auto* list = page->findChild<QWidget*>(QStringLiteral("scanner-last-scans"));
        // Codes are shown as left-to-right isolates; the marks are not part of the code.
        for (auto* text : list->findChildren<app::ThemedText*>())
            codes << text->text().remove(QChar(0x2066)).remove(QChar(0x2069));
        return codes;
    }
    // Keys through the window, as a wedge scanner types them.
    void scan(const QString& keys)
    {
        // Window keys go to whichever widget has the focus, so set it before calling. toLatin1()
        // turns a character outside Latin-1 into 0, which limits the keys to Latin-1. The closing
        // Return matches the enter suffix.
        for (QChar c : keys)
            QTest::keyClick(window->windowHandle(), c.toLatin1());
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    }

    app::ScannerSettingsScreen* page = nullptr;
    app::KeyboardScannerListener* listener = nullptr;
};

TEST_F(ScannerSettingsScreenTest, SaveStoresTheLimitedValuesAndThePrefixAsTyped)
{
    open();
    EXPECT_EQ(find<QLineEdit>("scanner-gap")->text(), QStringLiteral("50"));
    EXPECT_EQ(find<QLineEdit>("scanner-min-length")->text(), QStringLiteral("4"));
    // The trailing blank is deliberate: it must survive the save, whereas the numbers typed next
    // are raised to their lower limits, 5 to 10 and 0 to 1.
    typeInto(QStringLiteral("scanner-prefix"), QStringLiteral("AB "));
    typeInto(QStringLiteral("scanner-gap"), QStringLiteral("5"));
    typeInto(QStringLiteral("scanner-min-length"), QStringLiteral("0"));
    press(QStringLiteral("scanner-suffix-tab"));
    save();
    EXPECT_EQ(info().text(), QStringLiteral("Saved."));
    // The inputs keep what was typed.
    EXPECT_EQ(find<QLineEdit>("scanner-gap")->text(), QStringLiteral("5"));
    const app::HardwareSettings settings = stored();
    EXPECT_EQ(settings.scannerPrefix, "AB ");
    EXPECT_EQ(settings.scannerMaxGapMs, 10);
    EXPECT_EQ(settings.scannerMinLength, 1);
    EXPECT_EQ(settings.scannerSuffix, app::ScannerSuffix::tab);
}

TEST_F(ScannerSettingsScreenTest, AChoiceLeftWithoutSaveStoresNothing)
{
    open();
    press(QStringLiteral("scanner-suffix-tab"));
    // The listener pointer dangles from here on; stored() still works because it uses only the
    // providers.
    delete listener;
    EXPECT_EQ(stored().scannerSuffix, app::ScannerSuffix::enter);
}

TEST_F(ScannerSettingsScreenTest, TheNextScanAfterSaveUsesTheNewSettingsAndComesFirst)
{
    open();
    EXPECT_THAT(lastScans(), ElementsAre(QStringLiteral("No scans yet.")));
    // Focus on a button keeps the scanned keys out of the inputs. It is set again after the typing
    // below, before the next scans.
    find<QPushButton>("scanner-save")->setFocus();
    // Four characters just meet the default minimum length of 4.
    scan(QStringLiteral("1111"));
    typeInto(QStringLiteral("scanner-prefix"), QStringLiteral("X"));
    typeInto(QStringLiteral("scanner-min-length"), QStringLiteral("6"));
    save();
    find<QPushButton>("scanner-save")->setFocus();
    scan(QStringLiteral("X22222")); // five after the prefix: too short now
    // Without its prefix this leaves six characters, exactly the new minimum, and the list shows
    // the code without the X.
    scan(QStringLiteral("X333333"));
    EXPECT_THAT(lastScans(), ElementsAre(QStringLiteral("333333"), QStringLiteral("1111")));
    // The same listener has taken over the saved settings without being built again.
    EXPECT_EQ(listener->scanner().settings().scannerPrefix, "X");
}

// Codes 1001 to 1012 go straight into the barcode source, so key timing plays no part. Ten remain,
// newest first, and 1001 and 1002 drop out.
TEST_F(ScannerSettingsScreenTest, TwelveScansShowTheNewestTen)
{
    open();
    for (int i = 1; i <= 12; ++i)
        providers.read(app::barcodeSourceProvider)->add(QString::number(1000 + i));
    const QStringList shown = lastScans();
    ASSERT_EQ(shown.size(), 10);
    EXPECT_EQ(shown.front(), QStringLiteral("1012"));
    EXPECT_EQ(shown.back(), QStringLiteral("1003"));
}

TEST_F(ScannerSettingsScreenTest, AScanIntoAFocusedInputStaysThere)
{
    open();
    auto* prefix = find<QLineEdit>("scanner-prefix");
    // With the focus in an input, the keys count as typing and no scan is recorded.
    prefix->setFocus();
    scan(QStringLiteral("98765"));
    EXPECT_EQ(prefix->text(), QStringLiteral("98765"));
    EXPECT_THAT(lastScans(), ElementsAre(QStringLiteral("No scans yet.")));
}

TEST_F(ScannerSettingsScreenTest, TheCameraButtonOnlyWithACamera)
{
    useCamera(false);
    open();
    EXPECT_EQ(findOrNull<QPushButton>("scanner-camera"), nullptr);
}

TEST_F(ScannerSettingsScreenTest, TheCameraButtonWithACamera)
{
    useCamera(true);
    open();
    EXPECT_EQ(find<QPushButton>("scanner-camera")->text(), QStringLiteral("Scan with the camera"));
}

TEST_F(ScannerSettingsScreenTest, AFailedSaveShowsItsErrorAndNoSaved)
{
    open();
    save();
    // The first save must succeed, so that the later check proves its "Saved." was replaced.
    ASSERT_EQ(info().text(), QStringLiteral("Saved."));
    // Closing the database makes the next save fail.
    awaitTask(db().close());
    typeInto(QStringLiteral("scanner-min-length"), QStringLiteral("8"));
    save();
    EXPECT_TRUE(info().isVisible());
    EXPECT_NE(info().text(), QStringLiteral("Saved."));
    EXPECT_FALSE(info().text().isEmpty());
    // The typed 8 does not reach the working copy when the save fails; it keeps the last saved 4.
    EXPECT_EQ(page->workingCopy()->scannerMinLength, 4);
}

} // namespace
} // namespace pos::test
