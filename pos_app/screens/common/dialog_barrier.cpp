// The veil over a till dialog's window: it takes the window's presses, keys and wheel, dims it,
// turns a press into the dialog's dismissal and gives the focus back afterwards.
#include "pos_app/screens/common/dialog_barrier.h"

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/ui/first_field.h"
#include "pos_app/ui/held_focus.h"
#include "pos_app/ui/page_stack.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace pos::app {
namespace {

// The dialog that takes the keys: `dialog`, or the one opened from it that is open now.
QWidget* innermostOpen(QDialog* dialog)
{
    for (ScreenDialog* child :
         dialog->findChildren<ScreenDialog*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            return innermostOpen(child);
    return dialog;
}

} // namespace

DialogBarrier::DialogBarrier(QWidget* window, QDialog* dialog)
    : QWidget(window), m_dialog(dialog), m_opener(window->focusWidget())
{
    m_page = m_opener ? PageStack::pageOf(m_opener) : nullptr;
    setObjectName(QStringLiteral("dialog-barrier"));
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    for (QWidget* sibling : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        watchRaises(sibling);
    if (window->window() != window)
        window->window()->installEventFilter(this);
    show();
    raise();
    setFocus();
    // The focus goes back as the dialog closes, while the window is whole: a barrier that goes
    // with its window or its dialog gives nothing back.
    connect(dialog, &QDialog::finished, this, [this] {
        giveFocusBack();
        deleteLater();
    });
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
}

DialogBarrier::~DialogBarrier() = default;

void DialogBarrier::watchRaises(QObject* sibling)
{
    // A window of its own (the dialog, a menu) stands above the veil by the window system.
    if (sibling != this && sibling->isWidgetType() && !static_cast<QWidget*>(sibling)->isWindow())
        sibling->installEventFilter(this);
}

void DialogBarrier::giveFocusBack()
{
    QWidget* window = parentWidget();
    // A focus the person or a new page gave meanwhile stays where it is. The window's own focus
    // counts: while the dialog is the active window, the barrier holds it only there.
    if (QWidget* focused = window->focusWidget(); focused && focused != this)
        return;
    // Let go first: a focused widget that goes hands the focus to the next one in the window's
    // chain, which after the barrier, the window's last child, is the top bar's first chip.
    clearFocus();
    QWidget* page = m_page && m_page->isVisible() ? m_page.data() : shownPage(window);
    if (m_opener && m_opener->isVisible()) {
        if (m_opener->isEnabled())
            m_opener->setFocus(Qt::OtherFocusReason);
        else // running what the dialog asked for: the window, activated again, needs a focus
            lendFocusUntilEnabled(m_opener, firstFocusable(page));
        return;
    }
    if (QWidget* first = firstFocusable(page))
        first->setFocus(Qt::OtherFocusReason);
}

bool DialogBarrier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // A control the window gains while the dialog is open stays under the barrier too, and so
    // does one raised meanwhile (a snack bar that shows a message): only a veil of a dialog opened
    // later stands above this one.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded) {
        watchRaises(static_cast<QChildEvent*>(event)->child());
        raise();
    }
    if (event->type() == QEvent::ZOrderChange && watched != this &&
        watched->parent() == parentWidget() && !qobject_cast<DialogBarrier*>(watched))
        raise();
    // Where no window manager runs, the window system activates a window on any press in it: a
    // press on the veil that does not cancel (the ignored second click of a double click) would
    // leave the keys with the veiled window and the open dialog's field deaf.
    if (watched == parentWidget()->window() && event->type() == QEvent::WindowActivate &&
        m_dialog && m_dialog->isVisible())
        QMetaObject::invokeMethod(
            m_dialog,
            [dialog = m_dialog] {
                if (dialog && dialog->isVisible())
                    innermostOpen(dialog)->activateWindow();
            },
            Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void DialogBarrier::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 82)); // the window dimmed behind the dialog
}

void DialogBarrier::dismiss()
{
    if (auto* dialog = qobject_cast<ScreenDialog*>(m_dialog.data()))
        dialog->dismissFromOutside();
    else if (m_dialog)
        m_dialog->reject();
}

void DialogBarrier::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    dismiss();
}

void DialogBarrier::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // The window kept the keys (no window manager activated the dialog): Escape still cancels.
    if (event->key() == Qt::Key_Escape)
        dismiss();
}

void DialogBarrier::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

} // namespace pos::app
