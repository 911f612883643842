// The skeleton's pulse: 900 ms up from 0.55 to full opacity, 900 ms down, for as long as shown.
#include "pos_app/ui/va_skeleton.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/motion.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace pos::app {
namespace {

// Paints a rounded placeholder box whose opacity is driven by a looping animation. Each animation
// value is stored in m_opacity and followed by a repaint request, and paintEvent applies it. Being
// shown and a change of the motion setting both lead to followMotionSetting, which alone starts
// and stops the pulse.
constexpr double faintest = 0.55;
constexpr int halfPeriod = 900;

} // namespace

VaSkeleton::VaSkeleton(double height, double width, QWidget* parent)
    : QWidget(parent), m_pulse(new QVariantAnimation(this))
{
    setFixedSize(int(std::lround(std::max(width, 0.0))), int(std::lround(std::max(height, 0.0))));
    m_pulse->setDuration(2 * halfPeriod);
    // Starting and ending on the same value lets the endless loop wrap without a jump, and the key
    // at 0.5 puts the peak after 900 of the 1800 ms.
    m_pulse->setStartValue(faintest);
    m_pulse->setKeyValueAt(0.5, 1.0);
    m_pulse->setEndValue(faintest);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
    connect(&MotionSettings::instance(), &MotionSettings::changed, this,
            [this] { followMotionSetting(); });
}

bool VaSkeleton::isPulsing() const
{
    return m_pulse->state() == QAbstractAnimation::Running;
}

void VaSkeleton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followMotionSetting();
}

void VaSkeleton::followMotionSetting()
{
    if (reducedMotion()) {
        m_pulse->stop();
        // A stopped animation sends no more values, so the opacity is set by hand; otherwise the
        // box would stay as faint as the pulse left it.
        m_opacity = 1.0;
        update();
    } else if (isVisible() && !isPulsing()) {
        m_pulse->start();
    }
}

void VaSkeleton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    QPainterPath shape;
    shape.addRoundedRect(rect(), 8, 8);
    painter.fillPath(shape, themeOf(this).color(&ColorScheme::surfaceContainer));
}

} // namespace pos::app
