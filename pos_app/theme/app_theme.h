// The application's theme in its light and dark forms: colour roles, type scale, fonts,
// touch density and the defaults of the standard controls.
#pragma once

#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/component_defaults.h"
#include "pos_app/theme/generated_color_scheme.h"
#include "pos_app/theme/type_scale.h"

#include <QStringList>

class QFont;

namespace pos::app {

struct Branding;

enum class Brightness { light, dark };

struct AppTheme {
    Brightness brightness = Brightness::light;
    ColorScheme colors;
    TypeScale text;
    // The first family is preferred; the others supply the scripts it lacks, in this order.
    QStringList fontFamilies;
    ComponentDefaults components;

    // Every tappable control is padded to at least this size, on the desktop too.
    static constexpr int minTouchTarget = 48;
    // The keyboard focus ring of buttons, chips and rows.
    static constexpr int focusRingWidth = 2;

    static AppTheme light(const Branding& branding);
    static AppTheme dark(const Branding& branding);

    QFont font(TextRole role) const;
    QColor color(std::uint32_t ColorScheme::*role) const { return argb(colors.*role); }

    friend bool operator==(const AppTheme&, const AppTheme&) = default;
};

} // namespace pos::app
