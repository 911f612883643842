// The sell screen's product tile.
#include "pos_app/screens/sell/product_tile.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/till_text.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace pos::app {

namespace {

constexpr int nameLines = 2;
// Tight enough that two lines of name, the price and the stock fit the phone's 104.
constexpr QMargins margins{12, 8, 12, 8};
constexpr int gap = 2;

const CatalogItem& noItem()
{
    static const CatalogItem none;
    return none;
}

// Every tile sets its texts in the same few fonts. A font made anew finds the engine that draws
// its glyphs again when it is first laid out, which cost a tenth of a tile's paint; a font kept
// here is handed to every tile and finds it once.
QFont sharedFont(const QFont& made)
{
    static std::vector<QFont> kept;
    for (const QFont& font : kept)
        if (font == made)
            return font;
    constexpr std::size_t most = 12; // three texts, each in a theme's light and dark, with spare
    if (kept.size() == most)
        kept.erase(kept.begin());
    kept.push_back(made);
    return made;
}

} // namespace

ProductTile::ProductTile(std::function<void(const CatalogItem&)> tapped)
    : Tappable([this] { m_tapped(item()); }, 12), m_tapped(std::move(tapped))
{
    contentAdded(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ProductTile::fill(TileListing listing, std::size_t index, const TileSize& size, bool inSight)
{
    if (size != m_size) {
        m_size = size;
        setFixedHeight(size.height);
        setMaximumWidth(size.maxWidth);
        updateGeometry();
    }
    const CatalogItem& shown = (*listing)[index];
    if (!m_named || shown.variantId != item().variantId) {
        setObjectName(QStringLiteral("product-") + QString::fromStdString(shown.variantId));
        m_named = true;
    }
    // Out of sight, the texts are made again as the tile is next painted, and only those that
    // read differently are laid out again: comparing the items would cost as much.
    const bool changed = !inSight || shown != item();
    m_listing = std::move(listing);
    m_index = index;
    if (changed) {
        m_texted = false;
        if (inSight)
            update();
    }
    if (isHidden())
        show();
}

void ProductTile::fill(const CatalogItem& item, const TileSize& size)
{
    fill(std::make_shared<const std::vector<CatalogItem>>(1, item), 0, size);
}

const CatalogItem& ProductTile::item() const
{
    return m_listing ? (*m_listing)[m_index] : noItem();
}

void ProductTile::empty()
{
    if (m_named) {
        setObjectName(QString());
        m_named = false;
    }
    m_listing.reset();
    m_texted = false;
    hide();
}

void ProductTile::retext()
{
    m_texted = false;
    update();
}

QString ProductTile::nameText() const
{
    makeTexts();
    return m_texts[name].text;
}

QString ProductTile::priceText() const
{
    makeTexts();
    return m_texts[price].text;
}

std::optional<QString> ProductTile::stockText() const
{
    if (!item().stock)
        return std::nullopt;
    makeTexts();
    return m_texts[stock].text;
}

QSize ProductTile::sizeHint() const
{
    return {m_size.maxWidth, m_size.height};
}

QSize ProductTile::minimumSizeHint() const
{
    return {0, m_size.height};
}

void ProductTile::paintSurface(QPainter& painter, const QRectF& box)
{
    // Every tile of a grid has the same card: it is drawn once for its size and theme and then
    // copied, as stroking and filling its rounded outline for each of the dozens in sight cost as
    // much as laying out their texts. The copy may differ from drawing in place by one step of
    // colour at the corners' smoothed edge.
    const AppTheme& theme = themeOf(this);
    const QColor fill = theme.color(&ColorScheme::surfaceContainerLow);
    const QColor outline = theme.color(&ColorScheme::outlineVariant);
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QString& key = surfaceKey(ratio, fill, outline);
    QPixmap surface;
    if (!QPixmapCache::find(key, &surface)) {
        surface = QPixmap(size() * ratio);
        surface.setDevicePixelRatio(ratio);
        surface.fill(Qt::transparent);
        QPainter drawn(&surface);
        drawn.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        drawn.fillPath(shape, fill);
        drawn.setPen(outline);
        drawn.drawPath(shape);
        drawn.end();
        QPixmapCache::insert(key, surface);
    }
    painter.drawPixmap(0, 0, surface);
}

const QString& ProductTile::surfaceKey(qreal ratio, const QColor& fill, const QColor& outline)
{
    SurfaceKey& kept = m_surfaceKey;
    if (kept.key.isEmpty() || kept.size != size() || kept.ratio != ratio ||
        kept.fill != fill.rgba() || kept.outline != outline.rgba()) {
        kept = {.size = size(), .ratio = ratio, .fill = fill.rgba(), .outline = outline.rgba()};
        kept.key = QStringLiteral("product-tile:%1:%2:%3:%4:%5")
                       .arg(width())
                       .arg(height())
                       .arg(ratio)
                       .arg(kept.fill)
                       .arg(kept.outline);
    }
    return kept.key;
}

QColor ProductTile::stateLayerColor() const
{
    return themeOf(this).color(&ColorScheme::onSurface);
}

void ProductTile::paintEvent(QPaintEvent* event)
{
    Tappable::paintEvent(event);
    makeTexts();
    placeTexts();
    // Each text as its own widget drew it: with a painter of its own, clipped to its box.
    QPainter painter(this);
    const AppTheme& theme = themeOf(this);
    const QColor inherited = palette().color(foregroundRole());
    for (const Part part : {name, price, stock}) {
        if (part == stock && !item().stock)
            continue;
        Text& text = m_texts[part];
        if (text.box.isEmpty())
            continue;
        if (!text.lines) {
            const TextFrame frame = frameOf(part);
            text.font = frame.font;
            text.lines.emplace();
            text.lines->layOut(text.text, frame, text.box.width());
        }
        const ColorRef color =
            part == stock ? ColorRef::role(&ColorScheme::onSurfaceVariant) : ColorRef();
        painter.save();
        painter.setClipRect(text.box);
        painter.translate(text.box.topLeft());
        painter.setPen(color.resolve(theme, inherited));
        painter.setFont(text.font);
        text.lines->draw(painter);
        painter.restore();
    }
}

void ProductTile::resizeEvent(QResizeEvent* event)
{
    Tappable::resizeEvent(event);
    m_placed = false;
    forgetLayouts();
}

void ProductTile::changeEvent(QEvent* event)
{
    Tappable::changeEvent(event);
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ParentChange:
    case QEvent::LayoutDirectionChange:
        // The theme's fonts and line boxes, or the direction the lines run in.
        m_placed = false;
        forgetLayouts();
        update();
        break;
    case QEvent::LanguageChange:
    case QEvent::LocaleChange:
        retext();
        break;
    default:
        break;
    }
}

void ProductTile::makeTexts() const
{
    if (m_texted)
        return;
    m_texted = true;
    const AppLocalizations l = AppLocalizations::of(this);
    const CatalogItem& shown = item();
    const auto set = [this](Part part, QString text) {
        // A text laid out already stays so while it reads the same.
        if (text != m_texts[part].text) {
            m_texts[part].text = std::move(text);
            m_texts[part].lines.reset();
        }
    };
    set(name, QString::fromStdString(shown.name));
    set(price, ltrIsolated(QString::fromStdString(core::formatMoney(shown.price))));
    set(stock, shown.stock ? l.inStock(ltrIsolated(formatQuantity(*shown.stock))) : QString());
    // The stock line may have come or gone.
    m_placed = false;
}

void ProductTile::placeTexts() const
{
    if (m_placed)
        return;
    m_placed = true;
    const QRect box = rect().marginsRemoved(margins);
    int bottom = box.bottom() + 1;
    const AppTheme& theme = themeOf(this);
    auto lineHeight = [&](Part part) {
        const TextLook& look = lookOf(part);
        return int(std::ceil(look.applied(theme.text[look.role]).lineBox()));
    };
    auto placeAtBottom = [&](Part part) {
        const int height = lineHeight(part);
        m_texts[part].box = QRect(box.left(), bottom - height, box.width(), height);
        bottom -= height + gap;
    };
    if (item().stock)
        placeAtBottom(stock);
    placeAtBottom(price);
    const int nameHeight = std::min(nameLines * lineHeight(name), std::max(bottom - box.top(), 0));
    m_texts[name].box = QRect(box.left(), box.top(), box.width(), nameHeight);
}

void ProductTile::forgetLayouts()
{
    for (Text& text : m_texts)
        text.lines.reset();
}

const TextLook& ProductTile::lookOf(Part part)
{
    static const TextLook looks[] = {TextLook(TextRole::titleSmall),
                                     TextLook(TextRole::titleMedium),
                                     TextLook(TextRole::bodySmall)};
    return looks[part];
}

TextFrame ProductTile::frameOf(Part part) const
{
    const TextLook& look = lookOf(part);
    const AppTheme& theme = themeOf(this);
    const int lines = part == name ? nameLines : 1;
    return {.font = sharedFont(lookFont(theme, look, m_texts[part].text)),
            .lineBox = look.applied(theme.text[look.role]).lineBox(),
            .maxLines = lines,
            .wraps = lines != 1,
            .alignment = Qt::AlignLeading,
            .direction = layoutDirection(),
            .ownDirection = part == name};
}

} // namespace pos::app
