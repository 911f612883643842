// Places menus inside their window.
#include "pos_app/ui/menu_placement.h"

#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pos::app {
namespace {

// `start` of a span of `length` moved inside [low, high); one longer than that starts at the
// edge its reading starts from.
int inside(int start, int length, int low, int high, bool fromHigh)
{
    // Also keeps std::clamp valid, as its lower bound must not exceed its upper one. In [0, 100) a
    // length of 30 at 90 moves to 70; a length of 120 starts at 0, or at -20 when `fromHigh`.
    if (length >= high - low)
        return fromHigh ? high - length : low;
    return std::clamp(start, low, high - length);
}

// Moves its menu inside the anchor's window each time the menu shows.
class MenuKeeper : public QObject {
public:
    MenuKeeper(QMenu* menu, QWidget* anchor) : QObject(menu), m_menu(menu), m_anchor(anchor)
    {
        // The menu is this object's parent, so the keeper lives as long as the menu and the plain
        // pointer to it stays valid.
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_menu && event->type() == QEvent::Show && m_anchor) {
            const QRect room = menuRoom(*m_anchor);
            const QRect now = m_menu->geometry();
            const bool rtl = m_menu->layoutDirection() == Qt::RightToLeft;
            // QRect::right() and bottom() are the last pixels inside, so 1 is added for the open
            // upper bound.
            const QPoint at(inside(now.x(), now.width(), room.left(), room.right() + 1, rtl),
                            inside(now.y(), now.height(), room.top(), room.bottom() + 1, false));
            if (at != now.topLeft())
                m_menu->move(at);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMenu* m_menu;
    // The anchor may be destroyed before the menu; the pointer then turns null and the menu stays
    // where Qt put it.
    QPointer<QWidget> m_anchor;
};

} // namespace

QRect menuPlace(QSize size, QPoint corner, Qt::LayoutDirection direction, const QRect& room)
{
    const bool rtl = direction == Qt::RightToLeft;
    // In right-to-left layouts `corner` is the last pixel covered: 199 with a width of 100 gives x
    // = 100.
    const int x = rtl ? corner.x() + 1 - size.width() : corner.x();
    return {QPoint(inside(x, size.width(), room.left(), room.right() + 1, rtl),
                   inside(corner.y(), size.height(), room.top(), room.bottom() + 1, false)),
            size};
}

QRect menuRoom(const QWidget& anchor)
{
    const QWidget* window = anchor.window();
    const QRect shown(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect available = anchor.screen()->availableGeometry();
    const QRect room = shown.intersected(available);
    // A window wholly off the available area leaves no overlap, so the whole area serves instead.
    return room.isEmpty() ? available : room;
}

void keepMenuInWindow(QMenu* menu, QWidget* anchor)
{
    new MenuKeeper(menu, anchor);
}

} // namespace pos::app
