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
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace pos::app {
namespace {

constexpr double columnInset = 8;
// A label takes up to two lines below its bar: "Yesterday by now" is wider than a narrow column.
// Two lines of the tallest script's small text (Arabic's, 21 pixels a line) fit its room.
constexpr int labelLines = 2;
constexpr double labelArea = 44;
constexpr double textAndGaps = 16 + 4 + 6 + labelArea; // figure, 4, bar, 6, label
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

// A label may take its whole column but for a gap to the next one: it need not keep the bar's
// inset.
double labelWidth(double column)
{
    return std::max(0.0, column - 4);
}

// The label under a bar broken between words onto lines of `width`, each a line box of the small
// text below the last and centred: the line spacing of a script's own font (Arabic's is nearly
// twice its size) would push the second line out of the label's room.
std::unique_ptr<QTextLayout> wrappedLabel(const QString& text, const QFont& font, double width,
                                          double lineBox, Qt::LayoutDirection direction)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    layout->setTextOption(option);
    layout->beginLayout();
    double top = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, top));
        top += lineBox;
    }
    layout->endLayout();
    return layout;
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

QStringList VaCompareBars::cutLabels() const
{
    QStringList cut;
    if (m_items.isEmpty())
        return cut;
    const AppTheme& theme = themeOf(this);
    const double inner = labelWidth(double(width()) / m_items.size());
    const double lineBox = theme.text[TextRole::bodySmall].lineBox();
    for (const CompareBarsItem& item : m_items) {
        const auto lines =
            wrappedLabel(item.label, lookFont(theme, TextLook(TextRole::bodySmall), item.label),
                         inner, lineBox, layoutDirection());
        if (lines->lineCount() > labelLines)
            cut << item.label;
    }
    return cut;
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
        const double labelTop = height() - labelArea;
        const double barBottom = labelTop - 6;
        const QRectF bar(left, barBottom - heights[size_t(i)], inner, heights[size_t(i)]);

        const double labelRoom = labelWidth(column);
        painter.setPen(theme.color(&ColorScheme::onSurfaceVariant));
        wrappedLabel(item.label, lookFont(theme, labelLook, item.label), labelRoom,
                     theme.text[TextRole::bodySmall].lineBox(), layoutDirection())
            ->draw(&painter, QPointF(index * column + (column - labelRoom) / 2, labelTop));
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
