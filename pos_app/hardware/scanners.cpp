// Collecting keyboard-wedge scans from the application's key presses.
#include "pos_app/hardware/scanners.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace pos::app {

KeyboardScanner::KeyboardScanner(AppBarcodeSource& source, MonotonicClock clock, QObject* parent)
    : QObject(parent), m_source(source), m_clock(std::move(clock))
{
}

KeyboardScanner::~KeyboardScanner()
{
    detach();
}

void KeyboardScanner::attach()
{
    if (m_attached || !qApp)
        return;
    qApp->installEventFilter(this);
    m_attached = true;
}

void KeyboardScanner::detach()
{
    if (!m_attached)
        return;
    if (qApp)
        qApp->removeEventFilter(this);
    m_attached = false;
}

bool KeyboardScanner::eventFilter(QObject* watched, QEvent* event)
{
    // A key travels from the window to the focused widget and up its parents, passing this
    // filter at every stop: only the window's stop counts, so each key is seen once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    // The end key of a delivered scan goes no further: left alone it would press the focused
    // button or a dialog's default button. An Enter that delivered nothing keeps working.
    return take(static_cast<const QKeyEvent&>(*event)) == Outcome::delivered;
}

bool KeyboardScanner::handle(const QKeyEvent& event)
{
    const Outcome outcome = take(event);
    return outcome == Outcome::delivered || outcome == Outcome::emptyAccepted;
}

KeyboardScanner::Outcome KeyboardScanner::take(const QKeyEvent& event)
{
    // An auto-repeat arrives as a press too and counts like one.
    if (event.type() != QEvent::KeyPress)
        return Outcome::notEnded;
    if (inTextField()) {
        reset();
        return Outcome::notEnded;
    }
    // Every press counts for the pause, with or without a character (Shift too).
    const std::chrono::microseconds now = m_clock();
    if (m_lastKeyTime) {
        const auto pause =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - *m_lastKeyTime);
        if (pause.count() > m_settings.scannerMaxGapMs)
            reset();
    }
    m_lastKeyTime = now;
    if (isEndKey(event.key()))
        return finish();
    const QString text = event.text();
    if (text.size() == 1 && text.front().unicode() >= 32)
        m_buffer += text;
    return Outcome::notEnded;
}

KeyboardScanner::Outcome KeyboardScanner::finish()
{
    const QString text = m_buffer;
    reset();
    const QString prefix = QString::fromStdString(m_settings.scannerPrefix);
    // An empty prefix always matches, also an empty buffer (a null string starts with nothing).
    if (!prefix.isEmpty() && !text.startsWith(prefix, Qt::CaseSensitive))
        return Outcome::rejected;
    if (text.size() - prefix.size() < m_settings.scannerMinLength)
        return Outcome::rejected;
    const QString code = text.mid(prefix.size());
    m_source.add(code); // a blank code is accepted here and ignored by the source
    return code.trimmed().isEmpty() ? Outcome::emptyAccepted : Outcome::delivered;
}

bool KeyboardScanner::isEndKey(int key) const
{
    if (m_settings.scannerSuffix == ScannerSuffix::tab)
        return key == Qt::Key_Tab;
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void KeyboardScanner::reset()
{
    m_buffer.clear();
    m_lastKeyTime.reset();
}

bool KeyboardScanner::inTextField()
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (const auto* line = qobject_cast<QLineEdit*>(widget); line && !line->isReadOnly())
            return true;
        if (const auto* text = qobject_cast<QTextEdit*>(widget); text && !text->isReadOnly())
            return true;
        if (const auto* plain = qobject_cast<QPlainTextEdit*>(widget);
            plain && !plain->isReadOnly())
            return true;
        if (const auto* spin = qobject_cast<QAbstractSpinBox*>(widget); spin && !spin->isReadOnly())
            return true;
        if (const auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
            return true;
    }
    return false;
}

} // namespace pos::app
