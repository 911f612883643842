// Draws the compare bars, bottom-aligned in equal columns.
#include "pos_app/ui/va_compare_bars.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/motion.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_metrics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace pos::app {
namespace {

constexpr double columnInset = 8;
constexpr double textAndGaps = 44; // figure, 4, bar, 6, label
QPainterPath barShape(const QRectF& bar)
{
    // Rounded top corners of radius 8 (less for a short bar), square bottom corners.
    const double r = std::min({8.0, bar.height(), bar.width() / 2});
    QPainterPath path;
    path.moveTo(bar.bottomLeft());
    path.lineTo(bar.left(), bar.top() + r);
    path.arcTo(QRectF(bar.left(), bar.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(bar.right() - r, bar.top());
    path.arcTo(QRectF(bar.right() - 2 * r, bar.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(bar.bottomRight());
    path.closeSubpath();
    return path;
}

void drawLine(QPainter& painter, const QRectF& box, const QString& text, const AppTheme& theme,
              const TextLook& look, const QColor& color)
{
    const QFont font = lookFont(theme, look, text);
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace

VaCompareBars::VaCompareBars(const QList<CompareBarsItem>& items, double barHeight, QWidget* parent)
    : QWidget(parent), m_items(items), m_area(compareBarArea(barHeight))
{
    std::vector<double> values;
    for (const CompareBarsItem& item : items)
        values.push_back(item.value);
    m_heights = compareBarHeights(values, barHeight);
    setFixedHeight(int(std::ceil(m_area + textAndGaps)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

std::vector<double> VaCompareBars::drawnHeights() const
{
    std::vector<double> drawn;
    for (double h : m_heights)
        drawn.push_back(h * m_progress);
    return drawn;
}

QSize VaCompareBars::sizeHint() const
{
    return QSize(int(m_items.size()) * 72, height());
}

QSize VaCompareBars::minimumSizeHint() const
{
    return QSize(0, height());
}

void VaCompareBars::paintEvent(QPaintEvent*)
{
    if (m_items.isEmpty())
        return;
    const AppTheme& theme = themeOf(this);
    const TextLook figureLook = TextLook(TextRole::labelMedium).withWeight(700);
    const TextLook labelLook(TextRole::bodySmall);
    const double figureBox = theme.text[TextRole::labelMedium].lineBox();
    const double labelBox = theme.text[TextRole::bodySmall].lineBox();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double column = double(width()) / m_items.size();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const std::vector<double> heights = drawnHeights();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const CompareBarsItem& item = m_items[i];
        const double index = rtl ? m_items.size() - 1 - i : i;
        const double left = index * column + columnInset;
        const double inner = std::max(0.0, column - 2 * columnInset);
        const double labelTop = height() - labelBox;
        const double barBottom = labelTop - 6;
        const QRectF bar(left, barBottom - heights[size_t(i)], inner, heights[size_t(i)]);

        drawLine(painter, QRectF(left, labelTop, inner, labelBox), item.label, theme, labelLook,
                 theme.color(&ColorScheme::onSurfaceVariant));
        if (bar.height() > 0) {
            const QPainterPath shape = barShape(bar);
            if (item.current) {
                painter.fillPath(shape, theme.color(&ColorScheme::primary));
            } else {
                painter.fillPath(shape, theme.color(&ColorScheme::primaryContainer));
                QColor border = argb(chartBlue);
                border.setAlphaF(0.35f);
                painter.setPen(QPen(border, 1));
                painter.drawPath(barShape(bar.adjusted(0.5, 0.5, -0.5, 0)));
            }
        }
        drawLine(painter, QRectF(left, bar.top() - 4 - figureBox, inner, figureBox), item.display,
                 theme, figureLook, theme.color(&ColorScheme::onSurface));
    }
}

void VaCompareBars::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_grown)
        return;
    m_grown = true;
    growFromZero(this, 480, [this](double progress) {
        m_progress = progress;
        update();
    });
}

} // namespace pos::app
