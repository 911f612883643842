// Dialog barrier.
#include "pos_app/screens/till/dialog_barrier.h"

#include "pos_app/screens/till/till_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace pos::app {

// Lays a dimmed child widget over the whole window while a dialog is open, so presses, keys and
// wheel turns that reach it stop there, and a press also asks the dialog to dismiss itself. It
// follows the window's size through an event filter, goes when the dialog finishes or is
// destroyed, and then hands the focus back.
DialogBarrier::DialogBarrier(QWidget* window, TillDialog* dialog)
    : QWidget(window), m_dialog(dialog), m_focusBefore(window->focusWidget())
{
    setObjectName(QStringLiteral("dialog-barrier"));
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    show();
    raise();
    setFocus();
    // Both signals may come for one dialog; asking for deleteLater twice still deletes the barrier
    // once.
    const auto remove = [this] { deleteLater(); };
    connect(dialog, &QDialog::finished, this, remove);
    connect(dialog, &QObject::destroyed, this, remove);
}

DialogBarrier::~DialogBarrier()
{
    if (m_focusBefore)
        m_focusBefore->setFocus();
}

bool DialogBarrier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // A control the window gains while the dialog is open stays under the barrier too.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded)
        raise();
    // The window's events are only watched, not consumed, so it still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void DialogBarrier::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 82)); // the window dimmed behind the dialog
}

void DialogBarrier::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_dialog)
        m_dialog->dismissFromOutside();
}

void DialogBarrier::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

void DialogBarrier::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

} // namespace pos::app
