// Draws the spinner; it turns only while shown and motion is not reduced.
#include "pos_app/ui/progress_spinner.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/motion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace pos::app {
namespace {

// Draws an arc whose starting angle comes from a looping animation. Each animation step stores the
// turn and asks for a repaint, and paintEvent derives the angle from it. Showing the widget starts
// the loop and hiding it stops it, so a hidden spinner causes no repaints.
constexpr int turnMilliseconds = 1400;
constexpr double strokeWidth = 4.0;
constexpr int arcDegrees = 270;

} // namespace

ProgressSpinner::ProgressSpinner(int diameter, QWidget* parent)
    : QWidget(parent), m_diameter(diameter), m_motion(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("progress-spinner"));
    setFixedSize(diameter, diameter);
    m_motion->setStartValue(0.0);
    m_motion->setEndValue(1.0);
    m_motion->setDuration(turnMilliseconds);
    m_motion->setLoopCount(-1);
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_turn = value.toDouble();
        update();
    });
}

QSize ProgressSpinner::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = themeOf(this);
    QPen pen(theme.color(&ColorScheme::primary), strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The pen straddles its path, so half its width stays inside the edge: at diameter 36 the box
    // runs from 2 to 34.
    const double inset = strokeWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Qt counts angles counter-clockwise in sixteenths of a degree; the arc turns clockwise.
    const int start = static_cast<int>(90 - m_turn * 360) * 16;
    // The negative span runs clockwise. A turn of 0 starts at twelve o'clock, 0.25 at 0 degrees,
    // three o'clock.
    painter.drawArc(box, start, -arcDegrees * 16);
}

void ProgressSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The setting is read at each showing; under reduced motion the arc stands still.
    if (!reducedMotion())
        m_motion->start();
}

void ProgressSpinner::hideEvent(QHideEvent* event)
{
    m_motion->stop();
    QWidget::hideEvent(event);
}

} // namespace pos::app
