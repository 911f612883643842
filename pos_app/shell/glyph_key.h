// A flat key of the touch controls (the on-screen keyboard, the full-screen window bar): a text
// or a glyph on an optional filled surface, announced as a button with its accessible label.
#pragma once

#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/tappable.h"

#include <QIcon>

namespace pos::app {

class GlyphKey : public Tappable {
    Q_OBJECT
public:
    struct Look {
        ColorRef fill{}; // inherited: no surface of its own
        ColorRef ink{};  // the label's or glyph's colour
        double radius = 6;
        int glyphSize = 24;
    };

    // A glyph wins over the text when both are given. Never takes the keyboard focus, so the
    // focused field keeps its focus and selection while keys are pressed.
    GlyphKey(const QString& text, const QIcon& glyph, const QString& accessibleLabel, Look look,
             std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;

private:
    QString m_text;
    QIcon m_glyph;
    Look m_look;
};

} // namespace pos::app
