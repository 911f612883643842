// The sell screen's key map: which key acts (and when a field has the focus), and that the
// buttons' caps and the help are read from the same rows.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/sell/till_key_map.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLocale>

#include <optional>
#include <set>

namespace pos::test {
namespace {

using app::TillKey;

// The table feeds made-up key events to tillKeyOf, each with a flag that says whether a field has
// the focus. Every row must give its exact action, and nullopt means the key is left to whoever
// else wants it.
TEST(TillKeyMapTest, AKeyActsByItsKeyOrItsCharacterAndOnlyTheFunctionKeysWhileTyping)
{
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool typing;
        std::optional<TillKey> action;
    };
    for (const Case& c : {
             // F4 and Ctrl+L give their action with the typing flag on, while Delete, Up and ?
             // then give none, since a field needs them for editing. The ? rows differ in key code
             // but carry the same text, so the character decides there. Ctrl+L arrives with a
             // control character as its text, not the letter, so it can't be matched by an "l".
             Case{"F4", Qt::Key_F4, Qt::NoModifier, "", false, TillKey::hold},
             Case{"F4 in a field", Qt::Key_F4, Qt::NoModifier, "", true, TillKey::hold},
             Case{"Shift+F8", Qt::Key_F8, Qt::ShiftModifier, "", false, TillKey::pay},
             Case{"Ctrl+L in a field", Qt::Key_L, Qt::ControlModifier, "\x0c", true, TillKey::lock},
             Case{"L alone", Qt::Key_L, Qt::NoModifier, "l", false, std::nullopt},
             Case{"Delete", Qt::Key_Delete, Qt::NoModifier, "", false, TillKey::removeLine},
             Case{"Delete in a field", Qt::Key_Delete, Qt::NoModifier, "", true, std::nullopt},
             Case{"= for more", Qt::Key_Equal, Qt::NoModifier, "=", false, TillKey::moreOfLine},
             Case{"-", Qt::Key_Minus, Qt::NoModifier, "-", false, TillKey::lessOfLine},
             Case{"Up in a field", Qt::Key_Up, Qt::NoModifier, "", true, std::nullopt},
             Case{"?", Qt::Key_Question, Qt::ShiftModifier, "?", false, TillKey::help},
             Case{"? on another layout's key", Qt::Key_Comma, Qt::ShiftModifier, "?", false,
                  TillKey::help},
             Case{"? in a field", Qt::Key_Question, Qt::ShiftModifier, "?", true, std::nullopt},
             Case{"a key of no action", Qt::Key_F11, Qt::NoModifier, "", false, std::nullopt},
             Case{"no key at all", 0, Qt::NoModifier, "", false, std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(app::tillKeyOf(event, c.typing), c.action);
    }
}

TEST(TillKeyMapTest, EveryButtonCapIsAKeyOfTheHelpThatActsAsTheButtonDoes)
{
    const app::AppLocalizations l = app::lookupAppLocalizations(QLocale(QStringLiteral("en")));
    std::set<QString> helped;
    for (const auto& row : app::tillKeyHelp(l)) {
        EXPECT_FALSE(row.does.isEmpty()) << row.keys.toStdString();
        // The insert reports false when the key text is already in the set, so two help rows with
        // the same keys fail here by name and not just in the count below.
        EXPECT_TRUE(helped.insert(row.keys).second) << "told twice: " << row.keys.toStdString();
    }
    EXPECT_EQ(helped.size(), 15u);
    struct Cap {
        TillKey action;
        int key;
    };
    // Each cap is checked from both sides: its text must be one of the help's keys, and the
    // physical key must give the button's action outside a field.
    for (const Cap& c : {Cap{TillKey::hold, Qt::Key_F4}, Cap{TillKey::cartDiscount, Qt::Key_F7},
                         Cap{TillKey::pay, Qt::Key_F8}, Cap{TillKey::quote, Qt::Key_F10}}) {
        const QString cap = app::tillKeyCap(l, c.action);
        SCOPED_TRACE(cap.toStdString());
        EXPECT_TRUE(helped.contains(cap));
        EXPECT_EQ(app::tillKeyOf(QKeyEvent(QEvent::KeyPress, c.key, Qt::NoModifier), false),
                  c.action);
    }
    // Two keys to one row: no single cap to show.
    EXPECT_TRUE(app::tillKeyCap(l, TillKey::nextLine).isEmpty());
}

} // namespace
} // namespace pos::test
