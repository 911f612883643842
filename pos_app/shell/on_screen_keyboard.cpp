// The on-screen keyboard: choosing its target, its layouts and typing as a user edit.
#include "pos_app/shell/on_screen_keyboard.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/shell/glyph_key.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextEdit>

namespace pos::app {

namespace {

// Draws a keyboard that types into the editable text field with the focus. Each focus change goes
// through followFocus, which picks the target, and on to rebuild, which makes all the keys anew as
// letters or as a number pad, by the target's input hints. Shift, hiding and a language change end
// in rebuild too, so the keys shown always come from the current state. A pressed key acts on
// m_target through type, replaceSelection or enter.
constexpr int keyHeight = 56;
constexpr int keyMargin = 2;
// Neighbouring keys stand 2 * keyMargin = 4 apart, 2 for each side. The outer keys get their 2
// here, on top of the band's 4.
constexpr int inset = 4 + keyMargin;

// The editable text field that `widget` is, or lies inside; none when it is read-only or hidden.
QWidget* editableField(QWidget* widget)
{
    // The focus may be on a widget inside the field, so the search goes up through the parents. It
    // ends at the first text widget: a read-only one gives none, even if an editable one lies
    // further out.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        bool readOnly = false;
        if (auto* line = qobject_cast<QLineEdit*>(w))
            readOnly = line->isReadOnly();
        else if (auto* text = qobject_cast<QTextEdit*>(w))
            readOnly = text->isReadOnly();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            readOnly = plain->isReadOnly();
        else
            continue;
        return readOnly || !w->isVisible() ? nullptr : w;
    }
    return nullptr;
}

// Start of the user-perceived character before `position`.
qsizetype previousGrapheme(const QString& text, qsizetype position)
{
    // One character on screen can be several QChars. For "e" followed by a combining accent and
    // position 2 the result is 0, so backspace removes both.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    const qsizetype start = finder.toPreviousBoundary();
    // The finder answers -1 when there is no boundary before the position.
    return start < 0 ? 0 : start;
}

// Has the size policy of the keys, so it takes its share of the row by flex weight just as a key
// would.
QWidget* emptySlot(QWidget* parent)
{
    auto* slot = new QWidget(parent);
    slot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return slot;
}

} // namespace

// m_rows is built on m_panel, so m_panel must stay declared before it in the class.
OnScreenKeyboard::OnScreenKeyboard(QWidget* parent)
    : QWidget(parent), m_panel(new QWidget(this)), m_rows(new QVBoxLayout(m_panel))
{
    setObjectName(QStringLiteral("on-screen-keyboard"));
    // The target is found from the focus, so a keyboard that took the focus itself would lose its
    // target.
    setFocusPolicy(Qt::NoFocus);
    // The panel is centred on a band across the whole width.
    auto* band = new QHBoxLayout(this);
    band->setContentsMargins(inset, inset, inset, inset);
    band->addStretch(1);
    // With 1000 against 1 on each side the panel gets nearly the whole width until it reaches the
    // maximum set in rebuild; the stretches then share the rest and centre it.
    band->addWidget(m_panel, 1000);
    band->addStretch(1);
    // The keys are a Latin keyboard and a number pad: left to right in every language.
    m_panel->setLayoutDirection(Qt::LeftToRight);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2 * keyMargin);
    connect(qApp, &QApplication::focusChanged, this, [this] { followFocus(); });
    // A field may have the focus already, and no signal would come for it.
    followFocus();
}

void OnScreenKeyboard::followFocus()
{
    QWidget* focused = QApplication::focusWidget();
    // Hiding lasts only while the focus stays on the same widget: going to another field and back
    // brings the keyboard up again.
    if (focused != m_hiddenFor)
        m_hiddenFor = nullptr;
    m_target = editableField(focused);
    rebuild();
}

void OnScreenKeyboard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The keys take their accessible names when they are made, so a new language needs new keys.
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

void OnScreenKeyboard::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), themeOf(this).color(&ColorScheme::surfaceContainerHighest));
}

void OnScreenKeyboard::hideForCurrentField()
{
    // Keeps the focused widget, not m_target, because followFocus compares it with the focus; the
    // two differ when the focus lies inside the field.
    m_hiddenFor = QApplication::focusWidget();
    rebuild();
}

void OnScreenKeyboard::toggleShift()
{
    m_shift = !m_shift;
    rebuild();
}

// The space key comes through here as well and uses up the shift; backspace and Enter do not, and
// leave it on.
void OnScreenKeyboard::type(const QString& text)
{
    const bool wasShifted = m_shift;
    replaceSelection(wasShifted ? text.toUpper() : text);
    if (wasShifted)
        toggleShift(); // one key only
}

// Backspace is this call with an empty text and `deleteBefore`: the character before the cursor is
// selected and then replaced by nothing. With a selection there already, only that is removed.
void OnScreenKeyboard::replaceSelection(const QString& text, bool deleteBefore)
{
    if (!m_target || !m_target->isVisible())
        return;
    if (auto* line = qobject_cast<QLineEdit*>(m_target.data())) {
        if (deleteBefore && !line->hasSelectedText()) {
            const int cursor = line->cursorPosition();
            if (cursor == 0)
                return;
            const auto start = previousGrapheme(line->text(), cursor);
            line->setSelection(int(start), int(cursor - start));
        }
        line->insert(text); // as typing: the validator, the limits and textEdited all act
        return;
    }
    // m_target comes only from editableField, so what is neither a QLineEdit nor a QTextEdit is a
    // QPlainTextEdit.
    QTextCursor cursor = qobject_cast<QTextEdit*>(m_target.data())
        ? static_cast<QTextEdit*>(m_target.data())->textCursor()
        : static_cast<QPlainTextEdit*>(m_target.data())->textCursor();
    if (deleteBefore && !cursor.hasSelection()) {
        if (cursor.atStart())
            return;
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    }
    cursor.insertText(text);
    // textCursor() returned a copy. The edit above changed the document, but the field's own
    // cursor moves to match only when the copy is set back.
    if (auto* edit = qobject_cast<QTextEdit*>(m_target.data()))
        edit->setTextCursor(cursor);
    else
        static_cast<QPlainTextEdit*>(m_target.data())->setTextCursor(cursor);
}

void OnScreenKeyboard::enter()
{
    if (!m_target || !m_target->isVisible())
        return;
    if (qobject_cast<QLineEdit*>(m_target.data())) {
        // The field submits exactly as for the hardware key, input rules included.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the events can live on the
        // stack.
        QApplication::sendEvent(m_target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(m_target, &release);
        return;
    }
    // In a multi-line field Enter is a line break that replaces the selection, if there is one.
    replaceSelection(QStringLiteral("\n"));
}

QWidget* OnScreenKeyboard::key(const QString& label, const QIcon& glyph,
                               const QString& accessibleName, std::function<void()> action,
                               bool highlighted)
{
    const GlyphKey::Look look = highlighted
        ? GlyphKey::Look{.fill = ColorRef::role(&ColorScheme::primaryContainer),
                         .ink = ColorRef::role(&ColorScheme::onPrimaryContainer)}
        : GlyphKey::Look{.fill = ColorRef::role(&ColorScheme::surface),
                         .ink = ColorRef::role(&ColorScheme::onSurface)};
    auto* button = new GlyphKey(label, glyph, accessibleName, look, std::move(action), m_panel);
    // The object name follows the accessible name, so for the keys with translated names it
    // changes with the language.
    button->setObjectName(QStringLiteral("key-") + accessibleName);
    button->setCheckable(highlighted);
    button->setChecked(highlighted);
    button->setFixedHeight(keyHeight);
    // Widths follow the flex weights alone.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return button;
}

// Only the label follows the shift. The accessible name and the text given to type() stay as they
// are, so "q" is "key-q" under the label "Q" too, and type() does the upper-casing.
QWidget* OnScreenKeyboard::characterKey(QChar character)
{
    const QString text(character);
    return key(m_shift ? text.toUpper() : text, {}, text, [this, text] { type(text); });
}

// `flex` needs a weight for each key, as both lists are read with the same index.
void OnScreenKeyboard::addRow(const QList<QWidget*>& keys, const QList<int>& flex)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2 * keyMargin);
    for (qsizetype i = 0; i < keys.size(); ++i)
        row->addWidget(keys[i], flex[i]);
    m_rows->addLayout(row);
}

void OnScreenKeyboard::rebuild()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* inner = row->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item;
    }
    // Without a target, or while hidden for the field, the old keys are gone and no new ones are
    // made; m_numberPad keeps its last value.
    const bool shown = m_target && !m_hiddenFor;
    setVisible(shown);
    if (!shown)
        return;
    const AppLocalizations l = AppLocalizations::of(this);
    auto characters = [this](const QString& row) {
        QList<QWidget*> keys;
        QList<int> flex;
        for (const QChar c : row) {
            keys.append(characterKey(c));
            flex.append(1);
        }
        return std::pair(keys, flex);
    };
    auto addCharacters = [&](const QString& row) {
        const auto [keys, flex] = characters(row);
        addRow(keys, flex);
    };
    // Both layouts use these three keys, each in its own place, so they are made before the
    // choice.
    QWidget* backspace = key({}, appIcon(Icon::backspace), l.keyboardBackspace(),
                             [this] { replaceSelection({}, true); });
    QWidget* hide =
        key({}, appIcon(Icon::hideKeyboard), l.keyboardHide(), [this] { hideForCurrentField(); });
    QWidget* enterKey = key({}, appIcon(Icon::enter), l.keyboardEnter(), [this] { enter(); });

    Qt::InputMethodHints hints = m_target->inputMethodHints();
    // One of these hints is enough for the number pad. Only ImhFormattedNumbersOnly also brings
    // the point key.
    m_numberPad =
        hints & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDialableCharactersOnly);
    if (m_numberPad) {
        m_panel->setMaximumWidth(360 + 2 * keyMargin);
        for (const char* row : {"789", "456", "123"})
            addCharacters(QString::fromLatin1(row));
        QWidget* point = hints & Qt::ImhFormattedNumbersOnly
            ? characterKey(u'.')
            : emptySlot(m_panel); // keeps "0" in its column
        addRow({point, characterKey(u'0'), backspace}, {1, 1, 1});
        addRow({hide, enterKey}, {1, 2});
        return;
    }
    m_panel->setMaximumWidth(960 + 2 * keyMargin);
    for (const char* row : {"1234567890", "qwertyuiop", "asdfghjkl-"})
        addCharacters(QString::fromLatin1(row));
    // Nine characters and backspace make ten keys of equal weight, as in the rows above, so the
    // columns line up.
    auto [last, lastFlex] = characters(QStringLiteral("zxcvbnm.@"));
    last.append(backspace);
    lastFlex.append(1);
    addRow(last, lastFlex);
    QWidget* shiftKey = key(
        {}, m_shift ? appIcon(Icon::capsLock) : appIcon(Icon::shift), l.keyboardShift(),
        [this] { toggleShift(); }, m_shift);
    QWidget* space = key({}, {}, l.keyboardSpace(), [this] { type(QStringLiteral(" ")); });
    // The weights add up to 9, of which the space key gets 5 and Enter 2.
    addRow({shiftKey, hide, space, enterKey}, {1, 1, 5, 2});
}

} // namespace pos::app
