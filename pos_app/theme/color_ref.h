// A colour named by its theme role, or a fixed brand or tone colour, resolved against a theme
// when drawn: widgets keep the reference, so a change of theme needs no rebuild.
#pragma once

#include "pos_app/theme/generated_color_scheme.h"

#include <QColor>

#include <cstdint>

namespace pos::app {

struct AppTheme;

class ColorRef {
public:
    using Role = std::uint32_t ColorScheme::*;

    // The colour the widget inherits (its palette's text colour).
    ColorRef() = default;
    static ColorRef role(Role role, double opacity = 1.0)
    {
        return {Kind::role, role, 0, 0, opacity};
    }
    static ColorRef fixed(std::uint32_t argb, double opacity = 1.0)
    {
        return {Kind::fixed, nullptr, argb, argb, opacity};
    }
    // A fixed colour that the dark theme draws in a colour of its own.
    static ColorRef fixedByBrightness(std::uint32_t light, std::uint32_t dark)
    {
        return {Kind::fixed, nullptr, light, dark, 1.0};
    }

    bool isInherited() const { return m_kind == Kind::inherited; }
    // `inherited` stands for the widget's own text colour.
    QColor resolve(const AppTheme& theme, const QColor& inherited) const;

    friend bool operator==(const ColorRef&, const ColorRef&) = default;

private:
    enum class Kind { inherited, role, fixed };
    ColorRef(Kind kind, Role role, std::uint32_t fixed, std::uint32_t fixedDark, double opacity)
        : m_kind(kind), m_role(role), m_fixed(fixed), m_fixedDark(fixedDark), m_opacity(opacity)
    {
    }

    Kind m_kind = Kind::inherited;
    Role m_role = nullptr;
    std::uint32_t m_fixed = 0;
    std::uint32_t m_fixedDark = 0;
    double m_opacity = 1.0;
};

inline QColor argb(std::uint32_t value)
{
    return QColor::fromRgba(value);
}

} // namespace pos::app
