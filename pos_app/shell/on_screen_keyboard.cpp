// The on-screen keyboard: choosing its target, its layouts and typing as a user edit.
#include "pos_app/shell/on_screen_keyboard.h"

#include "pos_app/l10n/app_localizations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTextEdit>

namespace pos::app {

namespace {

constexpr int keyHeight = 56;

// The editable text field that `widget` is, or lies inside; none when it is read-only or hidden.
QWidget* editableField(QWidget* widget)
{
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
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    const qsizetype start = finder.toPreviousBoundary();
    return start < 0 ? 0 : start;
}

} // namespace

OnScreenKeyboard::OnScreenKeyboard(QWidget* parent) : QWidget(parent), m_rows(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("on-screen-keyboard"));
    setFocusPolicy(Qt::NoFocus);
    m_rows->setContentsMargins(4, 4, 4, 4);
    m_rows->setSpacing(0);
    connect(qApp, &QApplication::focusChanged, this, [this] { followFocus(); });
    followFocus();
}

void OnScreenKeyboard::followFocus()
{
    QWidget* focused = QApplication::focusWidget();
    if (focused != m_hiddenFor)
        m_hiddenFor = nullptr;
    m_target = editableField(focused);
    rebuild();
}

void OnScreenKeyboard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

void OnScreenKeyboard::hideForCurrentField()
{
    m_hiddenFor = QApplication::focusWidget();
    rebuild();
}

void OnScreenKeyboard::toggleShift()
{
    m_shift = !m_shift;
    rebuild();
}

void OnScreenKeyboard::type(const QString& text)
{
    const bool wasShifted = m_shift;
    replaceSelection(wasShifted ? text.toUpper() : text);
    if (wasShifted)
        toggleShift(); // one key only
}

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
    QTextCursor cursor = qobject_cast<QTextEdit*>(m_target.data())
        ? static_cast<QTextEdit*>(m_target.data())->textCursor()
        : static_cast<QPlainTextEdit*>(m_target.data())->textCursor();
    if (deleteBefore && !cursor.hasSelection()) {
        if (cursor.atStart())
            return;
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    }
    cursor.insertText(text);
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
        QApplication::sendEvent(m_target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(m_target, &release);
        return;
    }
    replaceSelection(QStringLiteral("\n"));
}

QWidget* OnScreenKeyboard::key(const QString& label, const QString& accessibleName, int flex,
                               std::function<void()> action, bool highlighted)
{
    auto* button = new QPushButton(label, this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(accessibleName);
    button->setObjectName(QStringLiteral("key-") + accessibleName);
    button->setMinimumHeight(keyHeight);
    button->setCheckable(highlighted);
    button->setChecked(highlighted);
    button->setProperty("flex", flex);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    return button;
}

QWidget* OnScreenKeyboard::characterKey(QChar character)
{
    const QString text(character);
    return key(m_shift ? text.toUpper() : text, text, 1, [this, text] { type(text); });
}

void OnScreenKeyboard::addRow(const QList<QWidget*>& keys, const QList<int>& flex)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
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
    QWidget* backspace =
        key(QStringLiteral("⌫"), l.keyboardBackspace(), 1, [this] { replaceSelection({}, true); });
    QWidget* hide =
        key(QStringLiteral("⌨"), l.keyboardHide(), 1, [this] { hideForCurrentField(); });
    QWidget* enterKey = key(QStringLiteral("⏎"), l.keyboardEnter(), 2, [this] { enter(); });

    Qt::InputMethodHints hints = m_target->inputMethodHints();
    m_numberPad =
        hints & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDialableCharactersOnly);
    if (m_numberPad) {
        setMaximumWidth(360);
        for (const char* row : {"789", "456", "123"})
            addCharacters(QString::fromLatin1(row));
        QWidget* point = hints & Qt::ImhFormattedNumbersOnly
            ? characterKey(u'.')
            : new QWidget(this); // an empty slot keeps "0" in its column
        addRow({point, characterKey(u'0'), backspace}, {1, 1, 1});
        addRow({hide, enterKey}, {1, 2});
        return;
    }
    setMaximumWidth(960);
    for (const char* row : {"1234567890", "qwertyuiop", "asdfghjkl-"})
        addCharacters(QString::fromLatin1(row));
    auto [last, lastFlex] = characters(QStringLiteral("zxcvbnm.@"));
    last.append(backspace);
    lastFlex.append(1);
    addRow(last, lastFlex);
    QWidget* shiftKey = key(
        m_shift ? QStringLiteral("⇪") : QStringLiteral("↑"), l.keyboardShift(), 1,
        [this] { toggleShift(); }, m_shift);
    QWidget* space = key(QString(), l.keyboardSpace(), 5, [this] { type(QStringLiteral(" ")); });
    addRow({shiftKey, hide, space, enterKey}, {1, 1, 5, 2});
}

} // namespace pos::app
