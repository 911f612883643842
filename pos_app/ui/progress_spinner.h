// The indeterminate progress indicator: an arc in the primary colour turning round a circle.
#pragma once

#include <QWidget>

class QVariantAnimation;

namespace pos::app {

class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultDiameter = 36;

    explicit ProgressSpinner(int diameter = defaultDiameter, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    double m_turn = 0; // 0..1 of a full turn
    QVariantAnimation* m_motion;
};

} // namespace pos::app
