// The records the two charts of the kit are drawn from. `value` only sets a bar's length; the
// figure shown is the caller's own formatted `display` text.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace pos::app {

// The fixed blue of the charts, the same in the light and the dark theme.
inline constexpr std::uint32_t chartBlue = 0xFF1769D2;

struct BarListItem {
    QString display;
    QString label;
    std::optional<QString> note;
    double value = 0;
};

struct CompareBarsItem {
    bool current = false;
    QString display;
    QString label;
    double value = 0;
};

} // namespace pos::app
