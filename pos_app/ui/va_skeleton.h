// A placeholder box shown while content loads; it pulses unless motion is reduced.
#pragma once

#include <QWidget>

class QVariantAnimation;

namespace pos::app {

class VaSkeleton : public QWidget {
    Q_OBJECT
public:
    VaSkeleton(double height, double width, QWidget* parent = nullptr);

    double opacity() const { return m_opacity; }
    bool isPulsing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followMotionSetting();

    QVariantAnimation* m_pulse;
    double m_opacity = 1.0;
};

} // namespace pos::app
