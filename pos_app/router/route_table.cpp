// Matches locations against the six places and the module route.
#include "pos_app/router/route_table.h"

namespace pos::app {

RouteMatch matchRoute(const QString& location)
{
    for (const char* path : placePaths)
        if (location == QLatin1String(path))
            return {location, std::nullopt};
    const QLatin1String prefix(businessPrefix);
    if (location.startsWith(prefix)) {
        const QString id = location.mid(prefix.size());
        if (!id.isEmpty() && !id.contains(QLatin1Char('/')))
            return {QStringLiteral("/dashboard"), id};
    }
    return {QStringLiteral("/sell"), std::nullopt};
}

} // namespace pos::app
