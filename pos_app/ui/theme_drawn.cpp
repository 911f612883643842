// Keeps the style sheet's polish off widgets the theme draws.
#include "pos_app/ui/theme_drawn.h"

#include <QEvent>
#include <QWidget>

namespace pos::app {
namespace {

// Takes the widget's polish event before the widget does, which is where the style (and so
// the style sheet) polishes it; the widget is marked polished as its own handling would.
class SheetPolishFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish || !watched->isWidgetType())
            return false;
        static_cast<QWidget*>(watched)->setAttribute(Qt::WA_WState_Polished);
        return true;
    }
};

} // namespace

void drawnByThemeAlone(QWidget& widget)
{
    // One filter for every such widget, made on the thread that makes widgets and never deleted:
    // it outlives them all.
    static auto* const filter = new SheetPolishFilter;
    widget.installEventFilter(filter);
}

} // namespace pos::app
