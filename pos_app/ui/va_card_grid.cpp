// The card grid and its layout.
#include "pos_app/ui/va_card_grid.h"

#include "pos_app/ui/grid_layouts.h"

namespace pos::app {

VaCardGrid::VaCardGrid(const QList<QWidget*>& children, double minCardWidth, int maxColumns,
                       QWidget* parent)
    : QWidget(parent)
{
    (new CardGridLayout(minCardWidth, maxColumns, this))->adopt(children);
}

} // namespace pos::app
