// Every kind of tappable surface, and every tool button of ours, answers the keyboard alike once
// it has the focus: Space, Enter, Return and the keypad's Enter tap it once per press, a held key
// once, and a key with a modifier not at all.
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/settings/settings_entry.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_back_button.h"
#include "pos_app/ui/tappable.h"
#include "pos_app/ui/va_module_row.h"
#include "pos_app/ui/va_module_tile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace pos::test {
namespace {

using namespace pos::app;

using Tap = std::function<void()>;

// One row of the table of surfaces. What make returns is the widget that must take the focus and
// the keys, which isn't always the one put in the column: the list case places a whole RowList and
// returns one row inside it.
struct Kind {
    const char* name;
    // The surface, tapping `tap`, placed in `column`.
    std::function<QWidget*(QVBoxLayout* column, Tap tap)> make;
};

// Adding to a layout already installed on the host makes the host the widget's parent, so the
// surface is deleted with the host and no case frees anything. The widget comes back under its own
// type, which lets a case go on to call setRows or connect to it.
template <class W>
W* placed(QVBoxLayout* column, W* widget)
{
    column->addWidget(widget);
    return widget;
}

const Kind kinds[] = {
    {"choice tile",
     [](QVBoxLayout* column, Tap tap) {
         return placed(column, new ChoiceTile(ChoiceTile::Mark::toggle, tap));
     }},
    {"module row",
     [](QVBoxLayout* column, Tap tap) {
         return placed(column,
                       new VaModuleRow(appIcon(Icon::receipt), QStringLiteral("Expenses"),
                                       std::nullopt, tap));
     }},
    {"module tile",
     [](QVBoxLayout* column, Tap tap) {
         return placed(
             column,
             new VaModuleTile(appIcon(Icon::receipt), QStringLiteral("Expenses"), tap, false));
     }},
    {"settings entry",
     [](QVBoxLayout* column, Tap tap) {
         return placed(column,
                       new SettingsEntry(appIcon(Icon::gear), QStringLiteral("Receipts"), QString(),
                                         true, 56, tap));
     }},
    {"back-office list row",
     [](QVBoxLayout* column, Tap tap) -> QWidget* {
         auto* list = placed(column, new RowList(QStringLiteral("rows")));
         // The row exists only once setRows has built it, so it is looked up afterwards, by the
         // object name that matches its key. Were none found, the null result would stop the test
         // at its ASSERT_TRUE.
         list->setRows({{.key = QStringLiteral("row-1"),
                         .title = QStringLiteral("Northern Pharma"),
                         .onTap = tap}},
                       QString());
         return list->findChild<Tappable*>(QStringLiteral("row-1"));
     }},
    {"icon button",
     [](QVBoxLayout* column, Tap tap) -> QWidget* {
         return placed(column,
                       iconButton(appIcon(Icon::gear), QStringLiteral("Settings"),
                                  QStringLiteral("settings"), tap));
     }},
    {"back arrow",
     [](QVBoxLayout* column, Tap tap) -> QWidget* {
         // The arrow names itself in the catalogue's language.
         QLocale::setDefault(QLocale(QStringLiteral("en_US")));
         auto* back = placed(column, new PageBackButton);
         // The arrow takes no tap in its constructor, unlike the other kinds, so its clicked
         // signal is wired to tap here, with the arrow itself as context.
         QObject::connect(back, &QAbstractButton::clicked, back, tap);
         // An explicit show on a child of a host still hidden makes it appear together with the
         // host; a hidden widget couldn't hold the focus.
         back->show();
         return back;
     }},
};

// A key stroke and the taps expected from the whole of it, repeats included.
struct Press {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int repeats; // the presses a held key repeats after the first
    int taps;
};

// The held rows repeat four times and still expect one tap. KeypadModifier only tells where the
// key sits, so alone it must not count as a modifier; joined with Ctrl the press expects no tap.
const Press presses[] = {
    {"Space", Qt::Key_Space, Qt::NoModifier, 0, 1},
    {"Return", Qt::Key_Return, Qt::NoModifier, 0, 1},
    {"Enter", Qt::Key_Enter, Qt::NoModifier, 0, 1},
    {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, 0, 1},
    {"Space held", Qt::Key_Space, Qt::NoModifier, 4, 1},
    {"Return held", Qt::Key_Return, Qt::NoModifier, 4, 1},
    {"the keypad's Enter held", Qt::Key_Enter, Qt::KeypadModifier, 4, 1},
    {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, 0, 0},
    {"Shift+Enter", Qt::Key_Enter, Qt::ShiftModifier, 0, 0},
    {"Alt+Return", Qt::Key_Return, Qt::AltModifier, 0, 0},
    {"Ctrl+the keypad's Enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, 0, 0},
};

// A press as the keyboard sends it: held down, it repeats press and release until let go.
void send(QWidget* target, const Press& press)
{
    // sendEvent delivers at once, so the tap count is final when send returns. A key event its
    // target leaves unaccepted goes on to the parent widget, which is how Enter in a dialog's
    // field reaches the dialog. The text is empty, so only the key code tells the keys apart.
    const auto key = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, press.key, press.modifiers, QString(), repeat);
        QApplication::sendEvent(target, &event);
    };
    // With four repeats this makes five presses and five releases, but only the first press and
    // the last release are not marked as repeats. A surface that ignored the mark would tap up to
    // five times instead of once.
    key(QEvent::KeyPress, false);
    for (int i = 0; i < press.repeats; ++i) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
    }
    key(QEvent::KeyRelease, false);
}

TEST(TappableKeysTest, EveryKindIsTappedByEnterAsBySpaceOncePerPressAndNotWithAModifier)
{
    for (const Kind& kind : kinds) {
        for (const Press& press : presses) {
            SCOPED_TRACE(std::string(kind.name) + ", " + press.name);
            // A fresh host for each pair of surface and press, so no pressed state or focus left
            // by one press can change the count of the next.
            const auto host = std::make_unique<QWidget>();
            int taps = 0;
            QWidget* surface = kind.make(new QVBoxLayout(host.get()), [&taps] { ++taps; });
            ASSERT_TRUE(surface);
            // Shown before the focus is set, since a hidden widget doesn't take it.
            host->show();
            surface->setFocus(Qt::TabFocusReason);
            send(surface, press);
            EXPECT_EQ(taps, press.taps);
        }
    }
}

// In a dialog, Enter in a field still goes to the default button; on a focused icon button it
// presses that button alone.
TEST(TappableKeysTest, EnterInADialogPressesTheFocusedIconButtonElseTheDefaultButton)
{
    QDialog dialog;
    auto* column = new QVBoxLayout(&dialog);
    auto* field = new QLineEdit;
    int iconPresses = 0;
    QToolButton* icon = iconButton(appIcon(Icon::gear), QStringLiteral("Settings"),
                                   QStringLiteral("settings"), [&iconPresses] { ++iconPresses; });
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setDefault(true);
    int saves = 0;
    QObject::connect(save, &QPushButton::clicked, [&saves] { ++saves; });
    for (QWidget* widget :
         {static_cast<QWidget*>(field), static_cast<QWidget*>(icon), static_cast<QWidget*>(save)})
        column->addWidget(widget);
    dialog.show();
    QApplication::setActiveWindow(&dialog);

    field->setFocus(Qt::TabFocusReason);
    // The field doesn't consume Return, so it passes up to the dialog, which clicks its default
    // button.
    send(field, {"Return", Qt::Key_Return, Qt::NoModifier, 0, 1});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(iconPresses, 0);

    icon->setFocus(Qt::TabFocusReason);
    send(icon, {"Return", Qt::Key_Return, Qt::NoModifier, 0, 1});
    EXPECT_EQ(iconPresses, 1);
    // The counts run on from the first half: saves staying at 1 shows that the icon button kept
    // the key from reaching the dialog.
    EXPECT_EQ(saves, 1);
}

} // namespace
} // namespace pos::test
