// One application filter for the wheel over fields in scroll areas.
#include "pos_app/ui/wheel_when_focused.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace pos::app {
namespace {

bool turnsWithTheWheel(const QObject* object)
{
    return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

bool insideAScrollArea(const QWidget* field)
{
    for (const QWidget* above = field->parentWidget(); above && !above->isWindow();
         above = above->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(above))
            return true;
    }
    return false;
}

// The window system focuses a field with the wheel focus before the field sees the wheel, so
// the fields give that up when they are polished.
void takeNoFocusFromTheWheel(QWidget* field)
{
    if (field->focusPolicy() == Qt::WheelFocus)
        field->setFocusPolicy(Qt::StrongFocus);
}

class WheelWhenFocused : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && turnsWithTheWheel(watched)) {
            takeNoFocusFromTheWheel(static_cast<QWidget*>(watched));
            return false;
        }
        if (event->type() != QEvent::Wheel || !turnsWithTheWheel(watched))
            return false;
        auto* field = static_cast<QWidget*>(watched);
        if (field->hasFocus() || !insideAScrollArea(field))
            return false;
        // Handled here but not accepted: the application hands it on to the parents, the page.
        event->ignore();
        return true;
    }
};

} // namespace

void takeWheelOnlyWhenFocusedInScrollAreas()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    qApp->installEventFilter(new WheelWhenFocused(qApp));
    // The fields polished before this call are past their Polish event.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (turnsWithTheWheel(widget))
            takeNoFocusFromTheWheel(widget);
    }
}

} // namespace pos::app
