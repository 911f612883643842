// Builds the light and the dark theme from the brand.
#include "pos_app/theme/app_theme.h"

#include "pos_app/theme/branding.h"

#include <QFont>

namespace pos::app {
namespace {

// Colours are written as 0xAARRGGBB: in ink, FF is full opacity, then red 18, green 2B and blue
// 3A.
constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t ink = 0xFF182B3A; // the brand's dark text colour
constexpr std::uint32_t paleBlue = 0xFFEAF6FF;
constexpr std::uint32_t mist = 0xFFEEF3F8;

// The generated scheme is made from the seed 0xFF102A43; a brand with another seed would need the
// generator run again, which the build never does.
ColorScheme colorScheme(const Branding& branding, Brightness brightness)
{
    // The dark scheme takes only the accent from the brand; a change of branding.primary shows in
    // the light theme alone.
    if (brightness == Brightness::dark) {
        ColorScheme scheme = generatedDarkScheme;
        scheme.tertiary = branding.accent;
        return scheme;
    }
    // Works on a copy of the generated scheme, so each role not assigned below keeps its generated
    // value.
    ColorScheme scheme = generatedLightScheme;
    scheme.primary = branding.primary;
    scheme.secondary = 0xFF1C3D5E;
    scheme.tertiary = branding.accent;
    // Both container roles put branding.primary as text on the fixed pale blue, so a brand's
    // primary has to stay readable on it.
    scheme.primaryContainer = paleBlue;
    scheme.onPrimaryContainer = branding.primary;
    scheme.secondaryContainer = paleBlue;
    scheme.onSecondaryContainer = branding.primary;
    scheme.surface = 0xFFF7FAFC;
    scheme.onSurface = ink;
    scheme.onSurfaceVariant = 0xFF587086;
    scheme.surfaceContainerLowest = white;
    scheme.surfaceContainerLow = white;
    scheme.surfaceContainer = mist;
    scheme.outlineVariant = 0xFFD7E3ED;
    scheme.error = 0xFFB3261E;
    return scheme;
}

TypeScale typeScale(const ColorScheme& colors)
{
    TypeScale scale = typeScale2021();
    // Every style gets the scheme's text colour first; the changes below touch only weight,
    // spacing, size and line height, and other roles keep their typeScale2021 values.
    for (TextStyle& style : scale.styles)
        style.color = colors.onSurface;
    scale[TextRole::headlineMedium].weight = 700;
    scale[TextRole::headlineMedium].letterSpacing = -0.4;
    scale[TextRole::headlineSmall].weight = 700;
    scale[TextRole::headlineSmall].letterSpacing = -0.2;
    scale[TextRole::titleLarge].weight = 700;
    scale[TextRole::titleMedium].weight = 600;
    scale[TextRole::titleSmall].weight = 600;
    scale[TextRole::labelLarge].weight = 600;
    scale[TextRole::bodySmall].size = 12.5;
    scale[TextRole::bodySmall].lineHeight = 1.35;
    return scale;
}

// Light mode uses this file's fixed colours, while dark mode takes nearly everything from the
// scheme, so a changed scheme role reaches these defaults only in dark mode.
ComponentDefaults componentDefaults(const ColorScheme& colors, Brightness brightness)
{
    const bool light = brightness == Brightness::light;
    ComponentDefaults defaults;
    defaults.appBarBackground = light ? white : colors.surface;
    defaults.cardBackground = light ? white : colors.surfaceContainer;
    defaults.textFieldFill = light ? white : colors.surfaceContainer;
    // As an ARGB value, 0 has zero alpha: fully transparent rather than opaque black, which would
    // be 0xFF000000.
    defaults.outlinedButtonBackground = light ? white : 0;
    defaults.chipBackground = light ? white : 0;
    defaults.dialogBackground = light ? white : colors.surfaceContainer;
    defaults.sheetBackground = light ? white : colors.surfaceContainer;
    // The only default here that is a dark colour in the light theme.
    defaults.snackBarBackground = light ? ink : colors.inverseSurface;
    defaults.tableHeadingBackground = light ? mist : colors.surfaceContainer;
    defaults.navigationBackground = light ? white : colors.surface;
    return defaults;
}

AppTheme build(const Branding& branding, Brightness brightness)
{
    AppTheme theme;
    theme.brightness = brightness;
    // The colours must be set before the type scale and the component defaults, which both read
    // theme.colors; built earlier, they would copy values from a scheme not yet filled in.
    theme.colors = colorScheme(branding, brightness);
    theme.text = typeScale(theme.colors);
    // Debian's names of the Noto families; Urdu falls back to Nastaliq only where the Arabic
    // face lacks a glyph, as the order says.
    theme.fontFamilies = {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic"),
                          QStringLiteral("Noto Nastaliq Urdu"),
                          QStringLiteral("Noto Sans Devanagari"),
                          QStringLiteral("Noto Sans CJK SC")};
    theme.components = componentDefaults(theme.colors, brightness);
    return theme;
}

} // namespace

// The theme is returned by value with the brand's colours copied in, so a later change to
// `branding` needs a new theme.
AppTheme AppTheme::light(const Branding& branding)
{
    return build(branding, Brightness::light);
}

AppTheme AppTheme::dark(const Branding& branding)
{
    return build(branding, Brightness::dark);
}

// Passes the whole family list, so the fallback order holds for every role. A QFont carries no
// colour; the caller takes that from the role's style or from color().
QFont AppTheme::font(TextRole role) const
{
    return styleFont(text[role], fontFamilies);
}

} // namespace pos::app
