// The till's application-wide key filter.
#include "pos_app/screens/sell/till_keyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace pos::app {

// Lets till code see key presses before the focused widget does, through an event filter on the
// whole application. TillKeyboard drops everything but a fresh key-down at the focused widget,
// asks m_isCurrent, then lets m_onKey decide; true from it stops the key there. editsText is a
// separate helper that climbs from a widget to its window in search of a field that can be edited.
bool editsText(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (const auto* line = qobject_cast<const QLineEdit*>(at); line && !line->isReadOnly())
            return true;
        if (const auto* text = qobject_cast<const QTextEdit*>(at); text && !text->isReadOnly())
            return true;
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(at);
            plain && !plain->isReadOnly())
            return true;
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(at);
            spin && !spin->isReadOnly())
            return true;
        if (const auto* combo = qobject_cast<const QComboBox*>(at); combo && combo->isEditable())
            return true;
        // The window itself has been checked by now; going on would let a field that owns a dialog
        // count for widgets inside that dialog.
        if (at->isWindow())
            break;
    }
    return false;
}

TillKeyboard::TillKeyboard(QObject* owner, std::function<bool()> isCurrent,
                           std::function<bool(const QKeyEvent&)> onKey)
    : QObject(owner), m_isCurrent(std::move(isCurrent)), m_onKey(std::move(onKey))
{
    qApp->installEventFilter(this);
}

TillKeyboard::~TillKeyboard()
{
    qApp->removeEventFilter(this);
}

bool TillKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    // A key travels up from the focused widget; only its first delivery is looked at, so a
    // declined key is never judged twice.
    const QWidget* focused = QApplication::focusWidget();
    // With no focus widget there is nothing to compare with, so a key-down at whichever widget
    // gets it passes.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        (focused && watched != focused))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Returning false leaves the key to the focused widget, so a held key still repeats inside a
    // text field.
    if (key->isAutoRepeat() || !m_isCurrent())
        return false;
    return m_onKey(*key);
}

} // namespace pos::app
