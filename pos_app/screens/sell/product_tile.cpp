// The sell screen's product tile.
#include "pos_app/screens/sell/product_tile.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/shared_text_lines.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>
#include <optional>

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

// The one colour the tile stands on, when the widgets under it paint just that, as Qt paints
// backgrounds: the nearest that fills its background, or the window's. A style sheet's
// background, a pattern or a see-through colour is none: the card then leaves its corners
// see-through.
std::optional<QColor> plainBackdrop(const QWidget* tile)
{
    for (const QWidget* under = tile->parentWidget(); under; under = under->parentWidget()) {
        if (under->testAttribute(Qt::WA_StyledBackground) ||
            under->testAttribute(Qt::WA_TranslucentBackground) ||
            under->testAttribute(Qt::WA_NoSystemBackground))
            return std::nullopt;
        const bool fills = under->autoFillBackground();
        if (!fills && !under->isWindow())
            continue;
        const QBrush brush =
            under->palette().brush(fills ? under->backgroundRole() : QPalette::Window);
        if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
            return std::nullopt;
        return brush.color();
    }
    return std::nullopt;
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
        else
            forgetSharedLayouts(); // so the grid does not keep them for a tile that may not show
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
    forgetSharedLayouts();
    hide();
}

void ProductTile::retext()
{
    m_texted = false;
    update();
}

void ProductTile::shareLines(std::shared_ptr<SharedTextLines> shared)
{
    m_shared = std::move(shared);
    forgetSharedLayouts();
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
    // colour at the corners' smoothed edge. On a plain backdrop the card carries it in its
    // corners and covers the whole tile, so neither the backdrop under the tile is painted nor
    // the card blended onto it: a copy of opaque pixels.
    const AppTheme& theme = themeOf(this);
    const std::optional<QColor> backdrop = takeBackdrop();
    const CardLook look{.ratio = painter.device()->devicePixelRatioF(),
                        .fill = theme.color(&ColorScheme::surfaceContainerLow).rgba(),
                        .outline = theme.color(&ColorScheme::outlineVariant).rgba(),
                        .backdrop = backdrop ? backdrop->rgba() : QRgb(0)};
    const QString& key = surfaceKey(look);
    QPixmap surface;
    if (!QPixmapCache::find(key, &surface)) {
        surface = drawnCard(size(), look, box);
        QPixmapCache::insert(key, surface);
    }
    painter.drawPixmap(0, 0, surface);
}

std::optional<QColor> ProductTile::takeBackdrop()
{
    const std::optional<QColor> backdrop = plainBackdrop(this);
    if (testAttribute(Qt::WA_OpaquePaintEvent) != backdrop.has_value()) {
        // Taken into account from the next paint on: a paint under way stands on what is painted
        // already or, when the backdrop has just gone, is made again over it.
        setAttribute(Qt::WA_OpaquePaintEvent, backdrop.has_value());
        if (!backdrop)
            update();
    }
    return backdrop;
}

QPixmap ProductTile::drawnCard(QSize size, const CardLook& look, const QRectF& box)
{
    QPixmap card(size * look.ratio);
    card.setDevicePixelRatio(look.ratio);
    card.fill(Qt::transparent);
    QPainter drawn(&card);
    drawn.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    drawn.fillPath(shape, QColor::fromRgba(look.fill));
    drawn.setPen(QColor::fromRgba(look.outline));
    drawn.drawPath(shape);
    drawn.end();
    if (look.backdrop == 0)
        return card;
    // The see-through card laid on the backdrop as the window would lay it, so the corners'
    // smoothed edge reads exactly as before.
    QPixmap opaque(card.size());
    opaque.setDevicePixelRatio(look.ratio);
    opaque.fill(QColor::fromRgba(look.backdrop));
    QPainter laid(&opaque);
    laid.drawPixmap(0, 0, card);
    laid.end();
    return opaque;
}

const QString& ProductTile::surfaceKey(const CardLook& look)
{
    SurfaceKey& kept = m_surfaceKey;
    if (kept.key.isEmpty() || kept.size != size() || kept.look != look) {
        kept = {.size = size(), .look = look};
        kept.key = QStringLiteral("product-tile:%1:%2:%3:%4:%5:%6")
                       .arg(width())
                       .arg(height())
                       .arg(look.ratio)
                       .arg(look.fill)
                       .arg(look.outline)
                       .arg(look.backdrop);
    }
    return kept.key;
}

QColor ProductTile::stateLayerColor() const
{
    return themeOf(this).color(&ColorScheme::onSurface);
}

void ProductTile::paintEvent(QPaintEvent*)
{
    makeTexts();
    placeTexts();
    // One painter for the card and the texts: each begun on the window's backing store sets up
    // its clip and state anew.
    QPainter painter(this);
    paintTappable(painter);
    // Each text as its own widget drew it, clipped to its box.
    const AppTheme& theme = themeOf(this);
    const QColor inherited = palette().color(foregroundRole());
    for (const Part part : {name, price, stock}) {
        if (part == stock && !item().stock)
            continue;
        Text& text = m_texts[part];
        if (text.box.isEmpty())
            continue;
        layOut(part);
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

void ProductTile::showEvent(QShowEvent* event)
{
    Tappable::showEvent(event);
    // Before the first paint, so that none paints the backdrop under the tile.
    takeBackdrop();
}

void ProductTile::resizeEvent(QResizeEvent* event)
{
    Tappable::resizeEvent(event);
    // The texts keep their layouts: each is laid out again for its new width when painted.
    m_placed = false;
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
    set(price, shownAmount(shown.price));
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

void ProductTile::layOut(Part part)
{
    // A price or stock line moves to a new width with the glyphs it was shaped into; the name,
    // which wraps, is broken into lines again.
    Text& text = m_texts[part];
    const int width = text.box.width();
    // Lines another tile holds too may have been moved to its width since.
    if (text.lines && (text.lines->width() == width || text.lines->fitTo(width)))
        return;
    const TextFrame frame = frameOf(part);
    text.font = frame.font;
    if (m_shared && part != name) {
        text.lines = m_shared->linesOf(text.text, frame, width);
        return;
    }
    text.lines = std::make_shared<TextLines>();
    text.lines->layOut(text.text, frame, width);
}

void ProductTile::forgetLayouts()
{
    for (Text& text : m_texts)
        text.lines.reset();
}

void ProductTile::forgetSharedLayouts()
{
    m_texts[price].lines.reset();
    m_texts[stock].lines.reset();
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
