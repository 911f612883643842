// Whether the kit animates, and the one kind of animation it uses: growing from 0 to 1 with an
// ease-out-cubic curve. Qt 6.4 has no platform query for reduced motion, so it is a setting of
// the process that the shell sets.
#pragma once

#include <QObject>

#include <functional>

namespace pos::app {

class MotionSettings : public QObject {
    Q_OBJECT
public:
    static MotionSettings& instance();

    bool reduced() const { return m_reduced; }
    void setReduced(bool reduced);

signals:
    void changed(bool reduced);

private:
    bool m_reduced = false;
};

bool reducedMotion();
void setReducedMotion(bool reduced);

// Calls `apply` with the progress 0..1 over `milliseconds` on `owner`'s behalf, eased out
// cubically; with reduced motion it calls `apply(1)` at once. The animation ends with its owner.
void growFromZero(QObject* owner, int milliseconds, std::function<void(double)> apply);

} // namespace pos::app
