// The floating button's room, kept on its screen and taken by the pages shown in it.
#include "pos_app/screens/common/floating_room.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace pos::app {
namespace {

constexpr const char* roomProperty = "floatingRoom";

// Takes its height from the nearest screen it is shown in that a button floats over: the page
// is made by a loader, before or after the button is placed and sized.
class FloatingRoom : public QWidget {
public:
    FloatingRoom()
    {
        setObjectName(QStringLiteral("floating-room"));
        setFixedHeight(0);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
            setFixedHeight(roomAbove());
        return QWidget::event(event);
    }

private:
    int roomAbove() const
    {
        for (const QWidget* up = parentWidget(); up; up = up->parentWidget())
            if (const QVariant room = up->property(roomProperty); room.isValid())
                return room.toInt();
        return 0;
    }
};

} // namespace

void reserveFloatingRoom(QWidget* screen, int room)
{
    if (screen->property(roomProperty).toInt() == room)
        return;
    screen->setProperty(roomProperty, room);
    // A page already shown takes the new height at once.
    for (QWidget* shown : screen->findChildren<QWidget*>(QStringLiteral("floating-room")))
        shown->setFixedHeight(room);
}

QWidget* floatingRoom()
{
    return new FloatingRoom;
}

} // namespace pos::app
