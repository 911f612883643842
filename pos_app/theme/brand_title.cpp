// Lays out and draws the brand title.
#include "pos_app/theme/brand_title.h"

#include "pos_app/theme/branding.h"
#include "pos_app/theme/color_ref.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pos::app {
namespace {

// Computes where the mark and the name go as plain geometry, then paints from that result. On each
// paint the widget hands layoutBrandTitle its height, the mark's proportions, the extra-bold
// font's metrics and its current width, so a resize or a new font needs no stored layout to be
// refreshed. The size hints repeat the layout's spacing sums, so a change to the gap must be made
// in all of them.
const QString plus = QStringLiteral("+");

} // namespace

BrandTitleLayout layoutBrandTitle(const QString& name, double height, double markAspect,
                                  const QFontMetricsF& metrics, double width)
{
    BrandTitleLayout layout;
    // The taller of mark and text sets the box and the other is centred in it: a height of 24 with
    // text 30 high puts the mark's top at 3 and the text's at 0.
    const double box = std::max(height, metrics.height());
    layout.mark = QRectF(0, (box - height) / 2, height * markAspect, height);
    const double textLeft = layout.mark.width() + height / 3;
    const double available = std::max(0.0, width - textLeft);
    const double textTop = (box - metrics.height()) / 2;

    const bool fits = metrics.horizontalAdvance(name) <= available;
    // Only a name that fits whole gives up its last character to plusRect, so "Rovalen+" is laid
    // out as "Rovalen" and a separate sign. A cut name stays in one colour.
    const bool accented = fits && name.endsWith(plus);
    layout.name = accented ? name.chopped(1)
        : fits             ? name
                           : metrics.elidedText(name, Qt::ElideRight, available);
    const double nameWidth = metrics.horizontalAdvance(layout.name);
    layout.nameRect = QRectF(textLeft, textTop, nameWidth, metrics.height());
    if (accented)
        layout.plusRect = QRectF(textLeft + nameWidth, textTop, metrics.horizontalAdvance(plus),
                                 metrics.height());
    return layout;
}

BrandTitle::BrandTitle(double height, QWidget* parent)
    : QWidget(parent), m_height(height), m_mark(QStringLiteral(":/") + brandingProvider().markAsset)
{
    // The brand reads the same way in every language.
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont BrandTitle::nameFont() const
{
    QFont f = font();
    f.setWeight(QFont::ExtraBold);
    return f;
}

double BrandTitle::markAspect() const
{
    // Without a loaded picture the mark still takes up a square, and the height check keeps the
    // division from a zero divisor.
    return m_mark.isNull() || m_mark.height() == 0 ? 1.0 : double(m_mark.width()) / m_mark.height();
}

BrandTitleLayout BrandTitle::currentLayout() const
{
    return layoutBrandTitle(brandingProvider().name, m_height, markAspect(),
                            QFontMetricsF(nameFont()), width());
}

QSize BrandTitle::sizeHint() const
{
    const QFontMetricsF metrics(nameFont());
    const double width =
        m_height * markAspect() + m_height / 3 + metrics.horizontalAdvance(brandingProvider().name);
    // Rounded up, because a width even a fraction too small would make the layout cut the name.
    return QSize(int(std::ceil(width)), int(std::ceil(std::max(m_height, metrics.height()))));
}

QSize BrandTitle::minimumSizeHint() const
{
    const QFontMetricsF metrics(nameFont());
    const double width =
        m_height * markAspect() + m_height / 3 + metrics.horizontalAdvance(QChar(0x2026));
    return QSize(int(std::ceil(width)), sizeHint().height());
}

void BrandTitle::paintEvent(QPaintEvent*)
{
    const BrandTitleLayout layout = currentLayout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_mark.isNull())
        painter.drawPixmap(layout.mark, m_mark, m_mark.rect());
    // Left to right whatever the application's direction, so a cut name ends with its ellipsis.
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    painter.setFont(nameFont());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(layout.nameRect, layout.name, option);
    if (!layout.plusRect.isEmpty()) {
        painter.setPen(argb(brandingProvider().accent));
        painter.drawText(layout.plusRect, plus, option);
    }
}

void BrandTitle::changeEvent(QEvent* event)
{
    // Both size hints are measured with the font, so the enclosing layout has to ask for them
    // again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace pos::app
