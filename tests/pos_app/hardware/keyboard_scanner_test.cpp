// The keyboard-wedge scanner on synthesized key events, then once through the real key dispatch
// of an offscreen window.
#include "pos_app/hardware/scanners.h"
#include "tests/support/fake_clocks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gmock/gmock.h>

namespace pos::app {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// One step of a key sequence: a wait, then the key.
struct Key {
    // Passed on the fake clock before the key is handled, so it is the gap since the previous key.
    std::chrono::milliseconds wait;
    int key;
    // Empty for a key that produces no character, such as Shift.
    QString text;
    QEvent::Type type = QEvent::KeyPress;
};

Key ch(char c, std::chrono::milliseconds wait = 10ms)
{
    // Qt numbers letter keys by their capitals, so 'c' becomes Key_A + 2, which is Key_C, while
    // the text stays 'c'. Digits, capitals and '#' have the same code in Qt as in ASCII.
    const int key = c >= 'a' && c <= 'z' ? Qt::Key_A + (c - 'a') : c;
    return {wait, key, QString(QLatin1Char(c))};
}
Key enter(std::chrono::milliseconds wait = 10ms)
{
    // Return on the main keys and Enter on the keypad are different key codes in Qt, though both
    // carry "\r". Hence a helper for each.
    return {wait, Qt::Key_Return, QStringLiteral("\r")};
}
Key keypadEnter()
{
    return {10ms, Qt::Key_Enter, QStringLiteral("\r")};
}
Key tab()
{
    return {10ms, Qt::Key_Tab, QStringLiteral("\t")};
}
Key shift(std::chrono::milliseconds wait)
{
    return {wait, Qt::Key_Shift, {}};
}
Key release(char c)
{
    return {10ms, c, QString(QLatin1Char(c)), QEvent::KeyRelease};
}
std::vector<Key> digits(const char* text)
{
    std::vector<Key> keys;
    for (const char* c = text; *c; ++c)
        keys.push_back(ch(*c));
    return keys;
}
// Takes the left side by value and returns it longer, so a sequence such as digits("12") + tab() +
// ch('3') reads in typing order.
std::vector<Key> operator+(std::vector<Key> keys, const Key& more)
{
    keys.push_back(more);
    return keys;
}

// Hands events straight to handle(), with no window or event loop between. The scanner collects
// characters and gives a finished code to the source, whose signal fills the list. Both read the
// same fake clock, so the gaps between keys are exact.
class KeyboardScannerTest : public testing::Test {
protected:
    KeyboardScannerTest()
    {
        QObject::connect(&source, &AppBarcodeSource::scanned, &source,
                         [this](const hw::BarcodeScan& scan) { codes.push_back(scan.code()); });
    }
    // The handle() result of every key, in order.
    std::vector<bool> press(const std::vector<Key>& keys)
    {
        std::vector<bool> results;
        for (const Key& key : keys) {
            // Time moves before the key is handled, since the scanner measures the gap when the
            // key arrives.
            clocks.pass(key.wait);
            const QKeyEvent event(key.type, key.key, Qt::NoModifier, key.text);
            results.push_back(scanner.handle(event));
        }
        return results;
    }

    test::FakeClocks clocks;
    AppBarcodeSource source{clocks.stopwatch()};
    KeyboardScanner scanner{source, clocks.stopwatch()};
    std::vector<QString> codes;
};

TEST_F(KeyboardScannerTest, ScansOfTheDefaultSettings)
{
    struct Case {
        const char* name;
        HardwareSettingsChanges settings;
        std::vector<Key> keys;
        // What handle() returns for the last key. Every key before it has to return false.
        bool endResult;
        std::vector<QString> expected;
    };
    // By default the gap is 50 ms and the minimum length 4. A pause of 51 ms drops what was
    // collected: "123" goes, "45" is left, and two characters are too few. Exactly 50 ms still
    // keeps the buffer. Shift adds nothing but renews the measurement, so 80 ms between '2' and
    // '3' passes as two steps of 40. The prefix is removed before counting: "AB#987" leaves three
    // characters and fails. Enter alone with minimum length 0 returns true, yet no code is
    // delivered.
    const Case cases[] = {
        {"five digits and Enter", {}, digits("12345") + enter(), true, {"12345"}},
        {"a pause of 51 ms before the fourth",
         {},
         {ch('1'), ch('2'), ch('3'), ch('4', 51ms), ch('5'), enter()},
         false,
         {}},
        {"a pause of exactly the gap keeps the buffer",
         {},
         {ch('1'), ch('2', 50ms), ch('3', 50ms), ch('4', 50ms), enter(50ms)},
         true,
         {"1234"}},
        {"a late Enter restarts and finds nothing", {}, digits("12345") + enter(51ms), false, {}},
        {"three digits are too short", {}, digits("123") + enter(), false, {}},
        {"the keypad's Enter ends a scan", {}, digits("12345") + keypadEnter(), true, {"12345"}},
        {"Tab is a character-less key with suffix enter",
         {},
         digits("12") + tab() + ch('3') + ch('4') + enter(),
         true,
         {"1234"}},
        {"Tab ends with suffix tab",
         {.scannerSuffix = ScannerSuffix::tab},
         digits("12345") + tab(),
         true,
         {"12345"}},
        {"Enter is no end key with suffix tab",
         {.scannerSuffix = ScannerSuffix::tab},
         digits("12345") + enter(),
         false,
         {}},
        {"the prefix is taken off",
         {.scannerPrefix = "AB#"},
         {ch('A'), ch('B'), ch('#'), ch('9'), ch('8'), ch('7'), ch('6'), enter()},
         true,
         {"9876"}},
        {"without the prefix nothing",
         {.scannerPrefix = "AB#"},
         digits("9876543") + enter(),
         false,
         {}},
        {"the prefix is case-sensitive",
         {.scannerPrefix = "AB#"},
         {ch('a'), ch('b'), ch('#'), ch('9'), ch('8'), ch('7'), ch('6'), enter()},
         false,
         {}},
        {"the length counts after the prefix",
         {.scannerPrefix = "AB#"},
         {ch('A'), ch('B'), ch('#'), ch('9'), ch('8'), ch('7'), enter()},
         false,
         {}},
        {"a release changes nothing",
         {},
         digits("12") + release('9') + ch('3') + ch('4') + enter(),
         true,
         {"1234"}},
        {"Shift between two characters restarts the measurement",
         {},
         {ch('1'), ch('2'), shift(40ms), ch('3', 40ms), ch('4', 40ms), enter()},
         true,
         {"1234"}},
        {"Enter alone with minimum length 0", {.scannerMinLength = 0}, {enter()}, true, {}},
        {"control and two-unit characters are skipped",
         {},
         {ch('1'),
          {10ms, Qt::Key_Escape, QStringLiteral("\x1b")},
          {10ms, Qt::Key_unknown, QString::fromUtf8("\xF0\x9F\x98\x80")},
          ch('2'),
          ch('3'),
          ch('4'),
          enter()},
         true,
         {"1234"}},
    };
    for (const Case& c : cases) {
        // Scanner and source are shared by all cases, so the codes of the previous case must go
        // first.
        codes.clear();
        scanner.setSettings(HardwareSettings{}.copyWith(c.settings));
        std::vector<bool> results = press(c.keys);
        EXPECT_EQ(results.back(), c.endResult) << c.name;
        // With the end key's result taken off, the rest must be false: a character is not reported
        // as the end of a scan.
        results.pop_back();
        EXPECT_THAT(results, testing::Each(false)) << c.name;
        EXPECT_EQ(codes, c.expected) << c.name;
        // One second exceeds the 50 ms gap that all cases use, and Escape without text adds no
        // character of its own.
        press({{1s, Qt::Key_Escape, {}}}); // the next case starts on an empty buffer
    }
}

TEST_F(KeyboardScannerTest, KeysTypedIntoATextFieldBuildNoScan)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    field->setFocus();
    // Keyboard focus settles only once the window is active, and the scanner's answer here depends
    // on which widget has it, because press() never sends the keys to the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_THAT(press(digits("12345") + enter()), testing::Each(false));
    // Read-only text is no field: the scan counts.
    field->setReadOnly(true);
    // The code is "12345" and not "1234512345", although these digits follow 10 ms after the last
    // key, well inside the gap. So the keys typed while the field was editable left nothing in the
    // buffer.
    EXPECT_TRUE(press(digits("12345") + enter()).back());
    EXPECT_THAT(codes, ElementsAre(QStringLiteral("12345")));
}

// The real dispatch: keys go to the window, which hands them to the focused widget.
class WedgeDispatchTest : public testing::Test {
protected:
    WedgeDispatchTest()
    {
        QObject::connect(&source, &AppBarcodeSource::scanned, &source,
                         [this](const hw::BarcodeScan& scan) { codes.push_back(scan.code()); });
        // From here on the scanner gets its keys from the application's own dispatch; these tests
        // never call handle() themselves.
        scanner.attach();
    }
    void type(QWidget& window, const char* text)
    {
        // Clicks go to the native window handle, which exists once the widget has been shown, so
        // show() must come first.
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window.windowHandle(), *c);
    }
    void show(QWidget& window, QWidget& focus)
    {
        window.show();
        window.activateWindow();
        // Key clicks need an active window, or the focused widget would not receive them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        focus.setFocus();
    }

    // Time stands still in these tests, so the gap between keys is 0 ms and typed characters stay
    // in one buffer.
    test::FakeClocks clocks;
    AppBarcodeSource source{clocks.stopwatch()};
    KeyboardScanner scanner{source, clocks.stopwatch()};
    std::vector<QString> codes;
};

TEST_F(WedgeDispatchTest, EachKeyIsHandledOnceAndTheEndKeyOfAScanGoesNoFurther)
{
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Pay"), &window);
    button->setAutoDefault(true); // Enter presses it, as in a dialog
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    QSignalSpy clicked(button, &QPushButton::clicked);
    show(window, *button);

    // Qt delivers a key to the window and then again to the focused widget. If both deliveries
    // were counted, each digit would appear twice in the code.
    type(window, "40063813");
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_THAT(codes, ElementsAre(QStringLiteral("40063813")));
    // The Return that completed the scan was stopped before the button, which would otherwise have
    // clicked.
    EXPECT_EQ(clicked.count(), 0);

    // A cashier's own Enter still presses the button.
    scanner.setSettings(HardwareSettings{}.copyWith({.scannerMinLength = 0}));
    // At minimum length 0 an empty buffer counts as long enough for handle(), but with no
    // characters collected the key must still get through. The list stays at the one earlier code.
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(codes.size(), 1u);
}

TEST_F(WedgeDispatchTest, ADialogsDefaultButtonIsNotPressedByAScan)
{
    QDialog dialog;
    auto* option = new QCheckBox(QStringLiteral("Option"), &dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(option);
    layout->addWidget(ok);
    QSignalSpy accepted(ok, &QPushButton::clicked);
    // Focus is on the check box, not the button. An Enter the box does not use climbs to the
    // dialog, which would press its default button.
    show(dialog, *option);

    type(dialog, "12345678");
    // The keypad's Enter ends a scan as Return does, and is likewise kept from the dialog.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_THAT(codes, ElementsAre(QStringLiteral("12345678")));
    EXPECT_EQ(accepted.count(), 0);

    // The scan emptied the buffer, so this Return finds fewer than four characters and goes on to
    // press OK.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
}

TEST_F(WedgeDispatchTest, KeysForATextFieldReachIt)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    QSignalSpy returned(field, &QLineEdit::returnPressed);
    show(window, *field);
    // Five digits and Return would make a scan elsewhere. With an editable field in focus, each
    // character and the Return itself arrive there, and no code is built.
    type(window, "12345");
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("12345"));
    EXPECT_EQ(returned.count(), 1);
    EXPECT_THAT(codes, IsEmpty());
}

TEST_F(WedgeDispatchTest, DetachedSeesNothing)
{
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Pay"), &window);
    button->setAutoDefault(true);
    QSignalSpy clicked(button, &QPushButton::clicked);
    show(window, *button);
    // The fixture has already attached the scanner, so this undoes it before any key is sent.
    // Attached, "12345" and Return would give a code and leave the button unpressed; detached, it
    // is the other way round.
    scanner.detach();
    type(window, "12345");
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_THAT(codes, IsEmpty());
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace
} // namespace pos::app
