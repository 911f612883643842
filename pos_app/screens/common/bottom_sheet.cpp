// Places, veils and closes a bottom sheet.
#include "pos_app/screens/common/bottom_sheet.h"

#include "pos_app/screens/common/dialog_barrier.h"
#include "pos_app/screens/common/dialog_placement.h"
#include "pos_app/screens/common/screen_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLocale>
#include <QScreen>

#include <algorithm>

namespace pos::app {

BottomSheet::BottomSheet(QWidget* owner)
    : QDialog(owner ? owner->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setProperty("variant", QStringLiteral("sheet"));
    if (owner)
        setLocale(owner->locale());
}

void BottomSheet::present()
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Modal by the veil rather than the window system's: a window blocked by it gets no press at
    // all, so a press outside could never close the sheet.
    if (QWidget* window = parentWidget()) {
        new DialogBarrier(window, this);
        window->installEventFilter(this);
        // Where no window manager runs nothing else gives the owner its activation back.
        connect(this, &QDialog::finished, window, [window] { window->activateWindow(); });
    }
    show();
    raise();
    activateWindow();
}

void BottomSheet::measureBy(QWidget* content)
{
    m_content = content;
    content->installEventFilter(this);
}

int BottomSheet::neededHeight(int width) const
{
    const QWidget* measured = m_content ? m_content.data() : this;
    const int needed = measured->layout() ? measured->layout()->totalHeightForWidth(width) : 0;
    return needed > 0 ? needed : measured->sizeHint().height();
}

void BottomSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The sheet's height is the room's to decide: a layout that set the least size of the window
    // to its content would push a long sheet past the window's bottom edge.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
    placeAtBottom();
}

void BottomSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool BottomSheet::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // Content that grows or shrinks while the sheet is open (a status that changed) is placed
    // again, against the bottom and inside the window.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        placeAtBottom();
    return handled;
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (!isVisible())
        return QDialog::eventFilter(watched, event);
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeAtBottom();
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        placeAtBottom();
    return QDialog::eventFilter(watched, event);
}

void BottomSheet::placeAtBottom()
{
    if (m_placing)
        return;
    m_placing = true;
    const QWidget* host = parentWidget() ? pageWindow(parentWidget()) : nullptr;
    const QRect available = screen()->availableGeometry();
    const QRect room = host
        ? dialogRoom(QRect(host->mapToGlobal(QPoint(0, 0)), host->size()), available)
        : available;
    const int width = std::min(maxWidth, room.width());
    const int height = std::clamp(neededHeight(width), 0, room.height());
    setGeometry(room.x() + (room.width() - width) / 2, room.bottom() + 1 - height, width, height);
    m_placing = false;
}

} // namespace pos::app
