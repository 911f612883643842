// The type scale: fifteen text styles (display, headline, title, body, label; large, medium,
// small).
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>

class QFont;

namespace pos::app {

enum class TextRole {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
};
inline constexpr std::size_t textRoleCount = 15;

// Sizes and letter spacing in logical pixels; the line height is a multiple of the size.
struct TextStyle {
    double size = 14;
    double lineHeight = 1.0;
    int weight = 400; // 100..900, as in CSS
    double letterSpacing = 0;
    std::uint32_t color = 0; // 32-bit ARGB

    double lineBox() const { return size * lineHeight; }
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TypeScale {
    std::array<TextStyle, textRoleCount> styles{};

    const TextStyle& operator[](TextRole role) const
    {
        return styles[static_cast<std::size_t>(role)];
    }
    TextStyle& operator[](TextRole role) { return styles[static_cast<std::size_t>(role)]; }
    friend bool operator==(const TypeScale&, const TypeScale&) = default;
};

// The style's name in style sheets and properties: "headline-small", "label-large" ...
QString textRoleName(TextRole role);

// The design system's 2021 type scale, the set made for English-like scripts.
TypeScale typeScale2021();

// A font of the style's size, weight and spacing over the given families, the first preferred.
// Sizes are logical pixels, given to Qt as points at its logical 96 dots per inch, so a size of
// 12.5 pixels is not rounded to a whole pixel.
QFont styleFont(const TextStyle& style, const QStringList& families);

} // namespace pos::app
