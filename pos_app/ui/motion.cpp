// The reduced-motion setting and the kit's growth animation.
#include "pos_app/ui/motion.h"

#include <QVariantAnimation>

namespace pos::app {

// Keeps one process-wide motion flag and runs growth animations that consult it. growFromZero
// reads the flag once, at the call, so a later change leaves a running animation alone. Setting
// the flag to the value it already has emits nothing.
MotionSettings& MotionSettings::instance()
{
    static MotionSettings settings;
    return settings;
}

void MotionSettings::setReduced(bool reduced)
{
    if (reduced == m_reduced)
        return;
    m_reduced = reduced;
    emit changed(reduced);
}

bool reducedMotion()
{
    return MotionSettings::instance().reduced();
}

void setReducedMotion(bool reduced)
{
    MotionSettings::instance().setReduced(reduced);
}

void growFromZero(QObject* owner, int milliseconds, std::function<void(double)> apply)
{
    if (reducedMotion()) {
        apply(1.0);
        return;
    }
    auto* animation = new QVariantAnimation(owner);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [apply](const QVariant& value) { apply(value.toDouble()); });
    apply(0.0);
    // Deleted at its end, so finished animations don't pile up under a long-lived owner.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace pos::app
