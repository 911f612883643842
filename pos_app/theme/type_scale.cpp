// The 2021 type scale and the fonts made from its styles.
#include "pos_app/theme/type_scale.h"

#include <QFont>

namespace pos::app {

// Turns a text role into its style-sheet name, its measurements and a font. The role's enum value
// indexes both the name table here and the styles of TypeScale, so the names must stand in the
// order of TextRole. A style from typeScale2021 can go to styleFont, which uses its size, weight
// and spacing; line height and colour are left for the caller to apply.
QString textRoleName(TextRole role)
{
    static const char* const names[textRoleCount] = {
        "display-large",  "display-medium", "display-small", "headline-large", "headline-medium",
        "headline-small", "title-large",    "title-medium",  "title-small",    "body-large",
        "body-medium",    "body-small",     "label-large",   "label-medium",   "label-small",
    };
    return QString::fromLatin1(names[static_cast<std::size_t>(role)]);
}

TypeScale typeScale2021()
{
    // size, line height (line box / size), weight, letter spacing
    TypeScale scale;
    // Stores the line box as a ratio: bodyLarge gives 24 / 16 = 1.5, and lineBox() multiplies it
    // back to 24. The colour stays 0.
    auto set = [&](TextRole role, double size, double lineBox, int weight, double spacing) {
        scale[role] = TextStyle{
            .size = size, .lineHeight = lineBox / size, .weight = weight, .letterSpacing = spacing};
    };
    set(TextRole::displayLarge, 57, 64, 400, -0.25);
    set(TextRole::displayMedium, 45, 52, 400, 0);
    set(TextRole::displaySmall, 36, 44, 400, 0);
    set(TextRole::headlineLarge, 32, 40, 400, 0);
    set(TextRole::headlineMedium, 28, 36, 400, 0);
    set(TextRole::headlineSmall, 24, 32, 400, 0);
    set(TextRole::titleLarge, 22, 28, 400, 0);
    set(TextRole::titleMedium, 16, 24, 500, 0.15);
    set(TextRole::titleSmall, 14, 20, 500, 0.1);
    set(TextRole::bodyLarge, 16, 24, 400, 0.5);
    set(TextRole::bodyMedium, 14, 20, 400, 0.25);
    set(TextRole::bodySmall, 12, 16, 400, 0.4);
    set(TextRole::labelLarge, 14, 20, 500, 0.1);
    set(TextRole::labelMedium, 12, 16, 500, 0.5);
    set(TextRole::labelSmall, 11, 16, 500, 0.5);
    return scale;
}

QFont styleFont(const TextStyle& style, const QStringList& families)
{
    QFont font;
    font.setFamilies(families);
    // A size of 14 pixels becomes 10.5 points, a fraction that setPixelSize, which takes an int,
    // could not carry.
    font.setPointSizeF(style.size * 72.0 / 96.0);
    font.setWeight(static_cast<QFont::Weight>(style.weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return font;
}

} // namespace pos::app
