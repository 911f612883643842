// Resolving a colour reference against a theme.
#include "pos_app/theme/color_ref.h"

#include "pos_app/theme/app_theme.h"

namespace pos::app {

// Picks the theme's, the fixed or the inherited colour, then multiplies its alpha by the opacity:
// an alpha of 0.8 at opacity 0.5 becomes 0.4.
QColor ColorRef::resolve(const AppTheme& theme, const QColor& inherited) const
{
    QColor color = m_kind == Kind::role ? argb(theme.colors.*m_role)
        : m_kind == Kind::fixed ? argb(theme.brightness == Brightness::dark ? m_fixedDark : m_fixed)
                                : inherited;
    if (m_opacity < 1.0)
        color.setAlphaF(static_cast<float>(color.alphaF() * m_opacity));
    return color;
}

} // namespace pos::app
