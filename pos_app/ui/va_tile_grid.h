// Tiles in equal columns (1 to 4, each at least `minTileWidth` wide) that flow in reading order,
// 8 pixels apart both ways.
#pragma once

#include <QList>
#include <QWidget>

namespace pos::app {

class VaTileGrid : public QWidget {
    Q_OBJECT
public:
    VaTileGrid(const QList<QWidget*>& children, double minTileWidth, QWidget* parent = nullptr);
};

} // namespace pos::app
