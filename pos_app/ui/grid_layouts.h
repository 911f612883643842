// The layouts of the tile grid and the card grid: columns from the width, rows as tall as their
// tallest item, mirrored in a right-to-left layout.
#pragma once

#include <QLayout>
#include <QList>

namespace pos::app {

class GridLayoutBase : public QLayout {
public:
    explicit GridLayoutBase(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~GridLayoutBase() override;

    // Adds `children` in order and lets the grid take the width it is given.
    void adopt(const QList<QWidget*>& children);

    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    // The height follows the width given (heightForWidth), so there is no minimum height of its
    // own.
    QSize minimumSize() const override { return QSize(0, 0); }
    void setGeometry(const QRect& rect) override;

protected:
    // Places the items in `rect` when `apply`, and returns the height they take.
    virtual int arrange(const QRect& rect, bool apply) const = 0;

    QList<QLayoutItem*> visibleItems() const;
    // Places `items` side by side in cells of `cellWidth` with `gap` between them, at `top`, all
    // `height` tall; cell `column` counts from the start edge.
    void placeRow(const QList<QLayoutItem*>& items, const QRect& area, int top, double cellWidth,
                  double gap, int height) const;
    static int tallest(const QList<QLayoutItem*>& items, int width);

    QList<QLayoutItem*> m_items;
};

class TileGridLayout : public GridLayoutBase {
public:
    TileGridLayout(double minTileWidth, QWidget* parent)
        : GridLayoutBase(parent), m_minTileWidth(minTileWidth)
    {
    }
    QSize sizeHint() const override;

protected:
    int arrange(const QRect& rect, bool apply) const override;

private:
    double m_minTileWidth;
};

class CardGridLayout : public GridLayoutBase {
public:
    CardGridLayout(double minCardWidth, int maxColumns, QWidget* parent)
        : GridLayoutBase(parent), m_minCardWidth(minCardWidth), m_maxColumns(maxColumns)
    {
    }
    QSize sizeHint() const override;

protected:
    int arrange(const QRect& rect, bool apply) const override;

private:
    double m_minCardWidth;
    int m_maxColumns;
};

} // namespace pos::app
