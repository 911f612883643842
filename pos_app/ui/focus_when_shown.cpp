// Focusing a page's first field once it is shown.
#include "pos_app/ui/focus_when_shown.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace pos::app {
namespace {

// Focuses the field at once when the page is visible, and otherwise puts a one-shot event filter
// on the page that waits for its Show event.
class FocusOnShow : public QObject {
public:
    FocusOnShow(QWidget* page, QWidget* field) : QObject(page), m_field(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (m_field)
                m_field->setFocus();
            // Taken off before deleteLater, so another Show that comes before the deletion cannot
            // move the focus again.
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_field;
};

} // namespace

void focusWhenShown(QWidget* page, QWidget* field)
{
    if (page->isVisible()) {
        field->setFocus();
        return;
    }
    page->installEventFilter(new FocusOnShow(page, field));
}

void focusWhenShown(QWidget* field)
{
    focusWhenShown(field, field);
}

} // namespace pos::app
