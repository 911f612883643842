// Finds the page frame around a widget.
#include "pos_app/ui/page_frame.h"

#include <QWidget>

namespace pos::app {

PageFrame* enclosingPageFrame(const QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<PageFrame*>(w))
            return frame;
    return nullptr;
}

} // namespace pos::app
