// Which page a location stands for: one of the six top-level places, or a back-office module.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace pos::app {

// The paths of the top-level places, in the order of the navigation.
inline constexpr std::array<const char*, 6> placePaths = {
    "/dashboard", "/sell", "/sales", "/quotations", "/shift", "/settings",
};

inline constexpr char businessPrefix[] = "/business/";

struct RouteMatch {
    QString placePath;               // one of placePaths
    std::optional<QString> moduleId; // set for "/business/:module", whose place is "/dashboard"

    bool operator==(const RouteMatch&) const = default;
};

// A location that matches no route is shown as "/sell".
RouteMatch matchRoute(const QString& location);

} // namespace pos::app
