// One product of the sell screen's grid: a card with the product's name on up to two lines, its
// price and, when known, its stock.
#pragma once

#include "pos_app/state/sell_catalog.h"
#include "pos_app/ui/tappable.h"
#include "pos_app/ui/text_lines.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace pos::app {

struct TextLook;

struct TileSize {
    int maxWidth = 0;
    int height = 0;

    bool operator==(const TileSize&) const = default;
};

// Tiles are kept and refilled as the search changes: making and styling two hundred of them for
// every keystroke held the UI thread for a fifth of a second. A tile draws its three texts
// itself, in the look of ThemedText, and makes and lays them out only when it is painted: a
// refill changes up to two hundred tiles, of which a few dozen are in sight, and a child widget
// per text tripled the widgets to update, measure and paint.
class ProductTile : public Tappable {
    Q_OBJECT
public:
    explicit ProductTile(std::function<void(const CatalogItem&)> tapped);

    // Shows `item` at `size`, named "product-<variant id>".
    void fill(const CatalogItem& item, const TileSize& size);
    // Out of the grid until it is needed again: hidden and nameless.
    void empty();
    // Makes the texts again at the next paint, as for a new item: the language or the money
    // format changed.
    void retext();

    // What the tile shows, before it is elided.
    QString nameText() const;
    QString priceText() const;
    std::optional<QString> stockText() const; // none: no stock line

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum Part { name, price, stock };
    struct Text {
        QString text;
        QRect box; // in the tile
        // Laid out at the box's width in the font, until one of them or the text changes.
        std::optional<TextLines> lines;
        QFont font;
    };

    void makeTexts() const;
    // Where each text goes: the name from the top; the price, and under it the stock, at the
    // bottom.
    void placeTexts() const;
    void forgetLayouts();
    static const TextLook& lookOf(Part part);
    TextFrame frameOf(Part part) const;

    std::function<void(const CatalogItem&)> m_tapped;
    CatalogItem m_item;
    TileSize m_size;
    bool m_named = false;
    // Made from the item when first needed, and placed for the tile's size.
    mutable bool m_texted = false;
    mutable bool m_placed = false;
    mutable std::array<Text, 3> m_texts;
};

} // namespace pos::app
