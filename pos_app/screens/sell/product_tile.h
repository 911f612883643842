// One product of the sell screen's grid: a card with the product's name on up to two lines, its
// price and, when known, its stock.
#pragma once

#include "pos_app/state/sell_catalog.h"
#include "pos_app/ui/tappable.h"
#include "pos_app/ui/text_lines.h"

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pos::app {

class SharedTextLines;
struct TextLook;

struct TileSize {
    int maxWidth = 0;
    int height = 0;

    bool operator==(const TileSize&) const = default;
};

// The items a grid shows, shared by its tiles: a refill hands each tile its place in the listing
// instead of a copy of its item.
using TileListing = std::shared_ptr<const std::vector<CatalogItem>>;

// Tiles are kept and refilled as the search changes: making and styling two hundred of them for
// every keystroke held the UI thread for a fifth of a second. A tile draws its three texts
// itself, in the look of ThemedText, and makes and lays them out only when it is painted: a
// refill changes up to two hundred tiles, of which a few dozen are in sight, and a child widget
// per text tripled the widgets to update, measure and paint. A tile out of sight is refilled
// without being repainted: it makes its texts when it comes into sight and is painted.
class ProductTile : public Tappable {
    Q_OBJECT
public:
    explicit ProductTile(std::function<void(const CatalogItem&)> tapped);

    // Shows item `index` of `listing` at `size`, named "product-<variant id>"; a tap gives that
    // item. `inSight`: the tile is repainted now when its item changed; out of sight it waits
    // until it is painted.
    void fill(TileListing listing, std::size_t index, const TileSize& size, bool inSight = true);
    // Shows `item` alone.
    void fill(const CatalogItem& item, const TileSize& size);
    const CatalogItem& item() const;
    // Out of the grid until it is needed again: hidden and nameless.
    void empty();
    // Makes the texts again at the next paint, as for a new item: the language or the money
    // format changed.
    void retext();
    // One of the tiles of a grid, whose prices and stock lines often read alike: those lines are
    // laid out once in `shared` for all the tiles that show them.
    void shareLines(std::shared_ptr<SharedTextLines> shared);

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
    void showEvent(QShowEvent* event) override;

private:
    enum Part { name, price, stock };
    struct Text {
        QString text;
        QRect box; // in the tile
        // Laid out in the font at the width it was last painted at, until the font or the text
        // changes; the price and stock lines may be another tile's too.
        std::shared_ptr<TextLines> lines;
        QFont font;
    };

    void makeTexts() const;
    struct CardLook {
        qreal ratio = 0;
        QRgb fill = 0;
        QRgb outline = 0;
        QRgb backdrop = 0; // 0: none known, the card's corners are see-through

        bool operator==(const CardLook&) const = default;
    };
    // The card's key in the pixmap cache, made again only when its size or look change.
    const QString& surfaceKey(const CardLook& look);
    // The plain colour the tile stands on, if any: the tile is opaque while there is one.
    std::optional<QColor> takeBackdrop();
    static QPixmap drawnCard(QSize size, const CardLook& look, const QRectF& box);
    // Where each text goes: the name from the top; the price, and under it the stock, at the
    // bottom.
    void placeTexts() const;
    // Lays the text out for its box, unless it is laid out for its width already.
    void layOut(Part part);
    void forgetLayouts();
    // Lets go of the lines other tiles may hold too.
    void forgetSharedLayouts();
    static const TextLook& lookOf(Part part);
    TextFrame frameOf(Part part) const;

    std::function<void(const CatalogItem&)> m_tapped;
    TileListing m_listing;
    std::size_t m_index = 0;
    std::shared_ptr<SharedTextLines> m_shared;
    TileSize m_size;
    bool m_named = false;
    // Made from the item when first needed, and placed for the tile's size.
    mutable bool m_texted = false;
    mutable bool m_placed = false;
    mutable std::array<Text, 3> m_texts;
    struct SurfaceKey {
        QSize size;
        CardLook look;
        QString key;
    } m_surfaceKey;
};

} // namespace pos::app
