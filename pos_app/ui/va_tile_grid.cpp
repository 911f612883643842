// The tile grid and its layout.
#include "pos_app/ui/va_tile_grid.h"

#include "pos_app/ui/grid_layouts.h"

namespace pos::app {

VaTileGrid::VaTileGrid(const QList<QWidget*>& children, double minTileWidth, QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new TileGridLayout(minTileWidth, this);
    for (QWidget* child : children)
        grid->addWidget(child);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

} // namespace pos::app
