// Measures and draws a tone pill.
#include "pos_app/ui/tone_pill.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_icon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <cmath>

namespace pos::app {

// Sizes and paints a rounded label with an optional icon before it. The size hint and the paint
// event both build on the look's insets, icon size and gap and on the same label font, so they
// must change together or the label no longer fits. The Maximum policy lets a layout narrow the
// pill below its hint but not widen it, and the paint event then elides the label.
TonePill::TonePill(const QString& label, VaTone tone, const QIcon& icon, PillLook look,
                   QWidget* parent)
    : QWidget(parent), m_label(label), m_tone(tone), m_icon(icon), m_look(look)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QFont TonePill::labelFont() const
{
    return lookFont(themeOf(this), m_look.text, m_label);
}

double TonePill::lineBox() const
{
    const AppTheme& theme = themeOf(this);
    return m_look.text.applied(theme.text[m_look.text.role]).lineBox();
}

QSize TonePill::sizeHint() const
{
    const double icon = m_icon.isNull() ? 0 : m_look.iconSize + m_look.iconGap;
    const double text = QFontMetricsF(labelFont()).horizontalAdvance(m_label);
    const double height = std::max(lineBox(), double(m_icon.isNull() ? 0 : m_look.iconSize));
    // With the default icon, gap and insets, a label 40.3 wide and a line box of 16 give 20 + 18 +
    // 40.3, rounded up to 79, by 16 + 8 = 24.
    return QSize(int(std::ceil(2 * m_look.insetHorizontal + icon + text)),
                 int(std::ceil(height + 2 * m_look.insetVertical)));
}

QSize TonePill::minimumSizeHint() const
{
    const double icon = m_icon.isNull() ? 0 : m_look.iconSize + m_look.iconGap;
    // At its narrowest the pill still has room for the icon and a lone ellipsis.
    const double ellipsis = QFontMetricsF(labelFont()).horizontalAdvance(QChar(0x2026));
    return QSize(int(std::ceil(2 * m_look.insetHorizontal + icon + ellipsis)), sizeHint().height());
}

void TonePill::paintEvent(QPaintEvent*)
{
    const auto [background, foreground] = resolveToneColors(this, m_tone);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    QPainterPath shape;
    shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(shape, background);

    // Laid out from the start edge; mirrored in a right-to-left layout.
    QRectF content = box.adjusted(m_look.insetHorizontal, m_look.insetVertical,
                                  -m_look.insetHorizontal, -m_look.insetVertical);
    if (!m_icon.isNull()) {
        QRectF icon(0, 0, m_look.iconSize, m_look.iconSize);
        icon.moveCenter(QPointF(0, content.center().y()));
        icon.moveLeft(content.left());
        // Mirrored within the whole pill: in one 100 wide, a 14-pixel icon at x 10 moves to x 76
        // when the layout runs right to left.
        const QRect place = QStyle::visualRect(layoutDirection(), rect(), icon.toAlignedRect());
        // Only the position comes from the aligned rect, which may have grown by a pixel in
        // rounding; the size stays the look's.
        paintTintedIcon(painter, m_icon, QRectF(place.topLeft(), icon.size()), foreground);
        content.setLeft(content.left() + m_look.iconSize + m_look.iconGap);
    }
    const QRect textRect = QStyle::visualRect(layoutDirection(), rect(), content.toAlignedRect());
    const QFont font = labelFont();
    painter.setFont(font);
    painter.setPen(foreground);
    const QString shown = QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, int(Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine),
                     shown);
}

} // namespace pos::app
