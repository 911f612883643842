// Painting a flat key of the touch controls.
#include "pos_app/shell/glyph_key.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace pos::app {

// Supplies the look of a tappable key, while the base class receives the tap callback and the
// corner radius. Colours are kept as references and resolved against the current theme and palette
// whenever they are needed, so no resolved colour is stored that could become stale.
GlyphKey::GlyphKey(const QString& text, const QIcon& glyph, const QString& accessibleLabel,
                   Look look, std::function<void()> onTap, QWidget* parent)
    : Tappable(std::move(onTap), look.radius, parent), m_text(text), m_glyph(glyph), m_look(look)
{
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(accessibleLabel);
}

QSize GlyphKey::sizeHint() const
{
    return {48, 48};
}

void GlyphKey::paintSurface(QPainter& painter, const QRectF& box)
{
    const AppTheme& theme = themeOf(this);
    // With an inherited fill nothing is painted here, and whatever lies behind the key stays
    // visible.
    if (!m_look.fill.isInherited()) {
        QPainterPath shape;
        shape.addRoundedRect(box, m_look.radius, m_look.radius);
        painter.fillPath(shape, m_look.fill.resolve(theme, palette().color(QPalette::Window)));
    }
    const QColor ink = m_look.ink.resolve(theme, palette().color(QPalette::WindowText));
    if (!m_glyph.isNull()) {
        const double size = m_look.glyphSize;
        // Centres the glyph on the box: in a 40 by 40 box a glyph of 22 starts at 20 - 11 = 9 on
        // both axes.
        const QRectF glyphBox(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
        paintTintedIcon(painter, m_glyph, glyphBox, ink);
        // Stops here so that the text is not drawn over the glyph.
        return;
    }
    painter.setPen(ink);
    // From the theme when drawn: the window's style sheet would override a font set on the key.
    painter.setFont(theme.font(TextRole::titleLarge));
    painter.drawText(box, Qt::AlignCenter, m_text);
}

QColor GlyphKey::stateLayerColor() const
{
    // The same ink as the label or glyph, so the state layer follows the key's look.
    return m_look.ink.resolve(themeOf(this), palette().color(QPalette::WindowText));
}

} // namespace pos::app
