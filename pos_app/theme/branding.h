// The brand record: the colours, name and mark that the theme and the brand title are made from.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace pos::app {

struct Branding {
    std::uint32_t primary = 0; // 32-bit ARGB, also the seed of the colour scheme
    std::uint32_t accent = 0;  // 32-bit ARGB
    QString name;
    QString markAsset; // path of the mark picture among the application's resources

    friend bool operator==(const Branding&, const Branding&) = default;
};

size_t qHash(const Branding& branding, size_t seed = 0) noexcept;

// The one brand of the application; it never changes while the program runs.
const Branding& brandingProvider();

} // namespace pos::app

template <>
struct std::hash<pos::app::Branding> {
    size_t operator()(const pos::app::Branding& branding) const noexcept
    {
        return pos::app::qHash(branding);
    }
};
