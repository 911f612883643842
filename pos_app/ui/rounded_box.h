// A box with rounded corners in a theme colour, holding whatever its layout holds.
#pragma once

#include "pos_app/theme/color_ref.h"

#include <QWidget>

#include <optional>

namespace pos::app {

class RoundedBox : public QWidget {
    Q_OBJECT
public:
    // A radius below 0 rounds fully (half the shorter side).
    RoundedBox(ColorRef fill, double radius, QWidget* parent = nullptr);

    void setFill(ColorRef fill);
    void setBorder(std::optional<ColorRef> border);
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef m_fill;
    std::optional<ColorRef> m_border;
    double m_radius;
};

} // namespace pos::app
