// The tile grid and its layout.
#include "pos_app/ui/va_tile_grid.h"

#include "pos_app/ui/grid_layouts.h"

namespace pos::app {

VaTileGrid::VaTileGrid(const QList<QWidget*>& children, double minTileWidth, QWidget* parent)
    : QWidget(parent)
{
    (new TileGridLayout(minTileWidth, this))->adopt(children);
}

} // namespace pos::app
