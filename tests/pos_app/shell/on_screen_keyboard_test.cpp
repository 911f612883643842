// The on-screen keyboard in a real window: which field it follows, its layouts, and typing as the
// user would.
#include "pos_app/shell/on_screen_keyboard.h"

#include <QApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::OnScreenKeyboard;

// Puts two line edits, a multi-line edit and the keyboard into one real window, then drives them
// as a user would. A test moves the focus with focus(), which lets the keyboard react before
// anything is checked, and presses keys through tap(), which finds a button by its object name.
// What was typed is then read back from the fields themselves.
class OnScreenKeyboardTest : public testing::Test {
protected:
    OnScreenKeyboardTest()
    {
        // Children take their locale from the window when the layout adopts them, the keyboard
        // included, though its member initializer has already built it.
        m_window.setLocale(QLocale(QLocale::English));
        auto* column = new QVBoxLayout(&m_window);
        for (QWidget* field : {static_cast<QWidget*>(m_line), static_cast<QWidget*>(m_other),
                               static_cast<QWidget*>(m_note)})
            column->addWidget(field);
        column->addWidget(m_keyboard);
        // setFocus() gives a widget the focus only inside an active window, so the window is shown
        // and activated before a test begins.
        m_window.show();
        m_window.activateWindow();
        QApplication::processEvents();
    }

    void focus(QWidget* field)
    {
        field->setFocus();
        QApplication::processEvents();
    }

    void tap(const QString& key)
    {
        auto* button = m_keyboard->findChild<QAbstractButton*>("key-" + key);
        // A fatal assertion leaves tap() but not the calling test; it keeps the click below from
        // using a null button.
        ASSERT_NE(button, nullptr) << key.toStdString();
        button->click();
    }

    bool hasKey(const QString& key) const
    {
        return m_keyboard->findChild<QAbstractButton*>("key-" + key) != nullptr;
    }

    QWidget m_window;
    QLineEdit* m_line = new QLineEdit;
    QLineEdit* m_other = new QLineEdit;
    QPlainTextEdit* m_note = new QPlainTextEdit;
    OnScreenKeyboard* m_keyboard = new OnScreenKeyboard;
};

TEST_F(OnScreenKeyboardTest, FollowsEditableFieldsAndPicksTheLayout)
{
    focus(m_other);
    m_line->setReadOnly(true);
    focus(m_line);
    EXPECT_EQ(m_keyboard->target(), nullptr);
    EXPECT_FALSE(m_keyboard->isVisibleTo(&m_window));

    m_other->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    focus(m_other);
    EXPECT_EQ(m_keyboard->target(), m_other);
    EXPECT_TRUE(m_keyboard->isNumberPad());
    EXPECT_TRUE(hasKey("."));

    m_line->setReadOnly(false);
    m_line->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    focus(m_line);
    EXPECT_TRUE(m_keyboard->isNumberPad());
    EXPECT_FALSE(hasKey(".")) << "a phone number has no decimal point";
    EXPECT_TRUE(hasKey("0"));

    focus(m_note);
    EXPECT_FALSE(m_keyboard->isNumberPad());
    EXPECT_TRUE(hasKey("q"));
    // click() moves no focus, so the policy that matters for a real press is checked directly.
    EXPECT_EQ(m_keyboard->findChild<QAbstractButton*>("key-q")->focusPolicy(), Qt::NoFocus);
}

TEST_F(OnScreenKeyboardTest, ShiftActsForOneKeyAndTypingLandsAtTheEnd)
{
    m_line->setText("x");
    focus(m_line);
    m_line->setCursorPosition(1);
    // textEdited is silent for setText(), so the count of 2 is the two letters; the shift key
    // edits nothing.
    QSignalSpy edited(m_line, &QLineEdit::textEdited);
    tap("Capital letter");
    EXPECT_TRUE(m_keyboard->shift());
    tap("a");
    EXPECT_FALSE(m_keyboard->shift());
    tap("a");
    EXPECT_EQ(m_line->text(), "xAa");
    EXPECT_EQ(edited.count(), 2) << "keys type as a user edit";
    EXPECT_TRUE(m_line->hasFocus()) << "a tap on a key keeps the field's focus";
}

TEST_F(OnScreenKeyboardTest, BackspaceRemovesWholeCharactersOrTheSelection)
{
    struct Case {
        QString text;
        int start;
        int length; // 0: cursor at start
        QString expected;
    };
    // Two code points of two UTF-16 units each: the cursor stands at 1 + 4 = 5, and one backspace
    // has to take all four units.
    const QString emoji = QString::fromUtf8("\U0001F44D\U0001F3FD"); // thumbs up, skin tone
    // In the third case the e and its combining accent go together, leaving "caf"; in the fourth
    // the selection "bcd" goes and nothing before it.
    const std::vector<Case> cases = {
        {"abc", 0, 0, "abc"},
        {"a" + emoji, 1 + int(emoji.size()), 0, "a"},
        {QString::fromUtf8("cafe\u0301"), 5, 0, "caf"},
        {"abcdef", 1, 3, "aef"},
    };
    focus(m_line);
    for (const Case& c : cases) {
        m_line->setText(c.text);
        if (c.length)
            m_line->setSelection(c.start, c.length);
        else
            m_line->setCursorPosition(c.start);
        tap("Delete the character before");
        EXPECT_EQ(m_line->text(), c.expected) << c.text.toStdString();
    }

    focus(m_note);
    m_note->setPlainText("a" + emoji);
    // setPlainText() leaves the cursor at the start, where a backspace would have nothing to
    // remove.
    m_note->moveCursor(QTextCursor::End);
    tap("Delete the character before");
    EXPECT_EQ(m_note->toPlainText(), "a");
}

TEST_F(OnScreenKeyboardTest, EnterSubmitsASingleLineAndBreaksAMultiLineField)
{
    focus(m_line);
    QSignalSpy submitted(m_line, &QLineEdit::returnPressed);
    tap("Enter");
    EXPECT_EQ(submitted.count(), 1);
    EXPECT_EQ(m_line->text(), "");

    focus(m_note);
    m_note->setPlainText("one");
    m_note->moveCursor(QTextCursor::End);
    tap("Enter");
    tap("2");
    EXPECT_EQ(m_note->toPlainText(), "one\n2");
}

TEST_F(OnScreenKeyboardTest, HideLastsUntilTheFocusMoves)
{
    focus(m_line);
    tap("Hide the keyboard");
    EXPECT_FALSE(m_keyboard->isVisibleTo(&m_window));
    focus(m_other);
    focus(m_line);
    EXPECT_TRUE(m_keyboard->isVisibleTo(&m_window)) << "coming back after another field";
    tap("Hide the keyboard");
    // The field already holds the focus, so this call changes nothing and the keyboard stays
    // hidden.
    focus(m_line);
    EXPECT_FALSE(m_keyboard->isVisibleTo(&m_window)) << "the same field again";
    focus(m_other);
    EXPECT_TRUE(m_keyboard->isVisibleTo(&m_window));
}

TEST_F(OnScreenKeyboardTest, TheFieldsValidatorRefusesKeysAsItRefusesHardwareKeys)
{
    QIntValidator digits(0, 999);
    m_line->setValidator(&digits);
    focus(m_line);
    tap("7");
    // An "x" would make "7x", which the validator finds invalid, so the text stays.
    tap("x");
    EXPECT_EQ(m_line->text(), "7");
}

} // namespace
} // namespace pos::test
