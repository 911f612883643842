// Cards in rows of equal columns (1 to `maxColumns`, each at least `minCardWidth` wide), 16 pixels
// apart; the cells of a row are as tall as its tallest card.
#pragma once

#include <QList>
#include <QWidget>

namespace pos::app {

class VaCardGrid : public QWidget {
    Q_OBJECT
public:
    VaCardGrid(const QList<QWidget*>& children, double minCardWidth, int maxColumns,
               QWidget* parent = nullptr);
};

} // namespace pos::app
