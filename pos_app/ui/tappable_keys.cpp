// Enter pressing a focused button.
#include "pos_app/ui/tappable_keys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace pos::app {
namespace {

// Gives a button Enter through an event filter, for buttons whose key handler cannot be
// overridden; pressOnEnter decides for both routes. The button owns its filter.
class EnterPresses : public QObject {
public:
    explicit EnterPresses(QAbstractButton* button) : QObject(button), m_button(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == m_button && event->type() == QEvent::KeyPress &&
            pressOnEnter(*m_button, *static_cast<QKeyEvent*>(event));
    }

private:
    QAbstractButton* m_button;
};

} // namespace

bool pressOnEnter(QAbstractButton& button, const QKeyEvent& event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is masked out.
    if (!enter || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // A repeat is still reported as taken, so a held key does not reach the parent.
    if (!event.isAutoRepeat())
        button.click();
    return true;
}

void takeEnterAsPress(QAbstractButton* button)
{
    button->installEventFilter(new EnterPresses(button));
}

} // namespace pos::app
