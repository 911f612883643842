// Tinted icons and the engine that strokes the icon set's lines.
#include "pos_app/ui/themed_icon.h"

#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/icons.h"

#include <QEvent>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace pos::app {
namespace {

// Tints icons in one colour and paints them in widgets. paintTintedIcon does the colouring and
// keeps its pictures in the application's pixmap cache; tintedIcon and the paint event of
// ThemedIcon both go through it. The widget keeps a ColorRef and resolves it on painting, so the
// icon itself is never recoloured. The stroked engine supplies shapes from a path, and the chevron
// replaces its icon when the layout direction changes.
constexpr double designGrid = 24.0;

class StrokedIconEngine : public QIconEngine {
public:
    StrokedIconEngine(const QPainterPath& lines, double width) : m_lines(lines), m_width(width) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // The pen scales with the path: a width of 2 on a 48-pixel square comes out 4 pixels
        // thick. A rect that is not square stretches the lines.
        painter->scale(rect.width() / designGrid, rect.height() / designGrid);
        painter->setPen(QPen(Qt::black, m_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(m_lines);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new StrokedIconEngine(m_lines, m_width); }

private:
    QPainterPath m_lines;
    double m_width;
};

} // namespace

void paintTintedIcon(QPainter& painter, const QIcon& icon, const QRectF& rect, const QColor& color)
{
    if (icon.isNull() || rect.isEmpty())
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rounded up so that no fraction of a pixel is lost: 18 logical pixels at a ratio of 1.25 are
    // 22.5, drawn as 23.
    const QSize pixels(int(std::ceil(rect.width() * ratio)), int(std::ceil(rect.height() * ratio)));
    // An icon's key changes whenever the icon does, so a kept picture is never out of date.
    const QString key = QStringLiteral("tinted-icon-%1-%2x%3-%4")
                            .arg(icon.cacheKey())
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(color.rgba());
    QPixmap shape;
    if (!QPixmapCache::find(key, &shape)) {
        shape = QPixmap(pixels);
        shape.fill(Qt::transparent);
        {
            QPainter tint(&shape);
            icon.paint(&tint, QRect(QPoint(), pixels));
            // SourceIn keeps the fill only where the icon has already painted, weighted by its
            // alpha, so smooth edges survive and the icon's own colours do not. The painter must
            // end before the picture is copied into the cache, hence the inner block.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(shape.rect(), color);
        }
        QPixmapCache::insert(key, shape);
    }
    // Set after the cache step because the key holds pixels, not the ratio: 20 logical pixels at
    // 2.0 and 40 at 1.0 share one picture.
    shape.setDevicePixelRatio(ratio);
    painter.drawPixmap(rect.topLeft(), shape);
}

QIcon tintedIcon(const QIcon& icon, int size, const QColor& color)
{
    QIcon result;
    // One picture for each ratio: a size of 18 gives 18 and 36 pixels, and QIcon picks between
    // them.
    for (const double ratio : {1.0, 2.0}) {
        QPixmap pixmap(int(size * ratio), int(size * ratio));
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintTintedIcon(painter, icon, QRectF(0, 0, size, size), color);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

QIcon strokedIcon(const QPainterPath& lines, double strokeWidth)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new StrokedIconEngine(lines, strokeWidth));
}

ThemedIcon::ThemedIcon(const QIcon& icon, int size, ColorRef color, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_color(color)
{
    setFixedSize(size, size);
}

void ThemedIcon::setIcon(const QIcon& icon)
{
    m_icon = icon;
    update();
}

void ThemedIcon::setColor(ColorRef color)
{
    m_color = color;
    update();
}

QColor ThemedIcon::iconColor() const
{
    return m_color.resolve(themeOf(this), palette().color(foregroundRole()));
}

void ThemedIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTintedIcon(painter, m_icon, rect(), iconColor());
}

DirectionalChevron::DirectionalChevron(int size, ColorRef color, QWidget* parent)
    : ThemedIcon(QIcon(), size, color, parent)
{
    // The base was given an empty icon, and a change event reports only later changes, so the
    // first chevron is chosen here.
    follow();
}

void DirectionalChevron::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        follow();
    ThemedIcon::changeEvent(event);
}

void DirectionalChevron::follow()
{
    m_pointsLeft = layoutDirection() == Qt::RightToLeft;
    setIcon(appIcon(Icon::chevronEnd, IconWeight::regular, layoutDirection()));
}

} // namespace pos::app
