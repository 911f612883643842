// Names and colours of the tones.
#include "pos_app/ui/va_tone.h"

#include "pos_app/theme/theme_scope.h"

#include <QPalette>
#include <QWidget>

namespace pos::app {

// Maps a tone to its name and to a pair of colours. The colours come in two steps: toneColors
// picks references that hold for light and dark themes alike, and resolveToneColors turns them
// into real colours for the theme of a given widget. Whoever keeps the references can resolve them
// again after the theme changes.
QString toString(VaTone tone)
{
    switch (tone) {
    case VaTone::success:
        return QStringLiteral("VaTone.success");
    case VaTone::warning:
        return QStringLiteral("VaTone.warning");
    case VaTone::danger:
        return QStringLiteral("VaTone.danger");
    case VaTone::neutral:
        return QStringLiteral("VaTone.neutral");
    case VaTone::info:
        return QStringLiteral("VaTone.info");
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a tone is added without a name here.
    return {};
}

ToneColors toneColors(VaTone tone)
{
    switch (tone) {
    case VaTone::success:
        return {ColorRef::fixedByBrightness(0xFFEAF6FF, darkSuccessContainer.container),
                ColorRef::fixedByBrightness(0xFF1F7A4D, darkSuccessContainer.onContainer)};
    case VaTone::warning:
        return {ColorRef::fixedByBrightness(0xFFFFF6E0, darkWarningContainer.container),
                ColorRef::fixedByBrightness(0xFF9A6400, darkWarningContainer.onContainer)};
    case VaTone::danger:
        return {ColorRef::fixedByBrightness(0xFFFDECEA, generatedDarkScheme.errorContainer),
                ColorRef::fixedByBrightness(0xFFB3261E, generatedDarkScheme.onErrorContainer)};
    case VaTone::neutral:
        return {ColorRef::role(&ColorScheme::surfaceContainer),
                ColorRef::role(&ColorScheme::onSurfaceVariant)};
    case VaTone::info:
        return {ColorRef::role(&ColorScheme::primaryContainer),
                ColorRef::role(&ColorScheme::primary)};
    }
    return {};
}

std::pair<QColor, QColor> resolveToneColors(const QWidget* context, VaTone tone)
{
    const ToneColors refs = toneColors(tone);
    const AppTheme& theme = themeOf(context);
    // A null context has no palette to read, so black stands in as the text colour.
    const QColor text =
        context ? context->palette().color(QPalette::WindowText) : QColor(Qt::black);
    return {refs.background.resolve(theme, Qt::transparent), refs.foreground.resolve(theme, text)};
}

} // namespace pos::app
