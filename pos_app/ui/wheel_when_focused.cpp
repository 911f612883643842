// Passes the wheel on to the field's parents while the field has no focus.
#include "pos_app/ui/wheel_when_focused.h"

#include <QEvent>
#include <QWidget>

namespace pos::app {
namespace {

class WheelWhenFocused : public QObject {
public:
    explicit WheelWhenFocused(QWidget* field) : QObject(field), m_field(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_field || event->type() != QEvent::Wheel || m_field->hasFocus())
            return false;
        // Handled here but not accepted: the application hands it on to the parent, the page.
        event->ignore();
        return true;
    }

private:
    QWidget* m_field;
};

} // namespace

void takeWheelOnlyWhenFocused(QWidget* field)
{
    field->setFocusPolicy(Qt::StrongFocus);
    field->installEventFilter(new WheelWhenFocused(field));
}

} // namespace pos::app
