// The top-level places of the till, in the order of the navigation.
#pragma once

#include <QIcon>
#include <QString>

#include <optional>

namespace pos::app {

class AppLocalizations;

enum class Destination { dashboard, sell, sales, quotations, shift, settings };

inline constexpr Destination allDestinations[] = {
    Destination::dashboard,  Destination::sell,  Destination::sales,
    Destination::quotations, Destination::shift, Destination::settings,
};

QString destinationPath(Destination destination); // "/sell"
QString destinationName(Destination destination); // "sell", as control keys carry it
QString toString(Destination destination);        // "Destination.sell"
QString destinationLabel(Destination destination, const AppLocalizations& l);
// The selected icon is shown while the destination is the current one.
QIcon destinationIcon(Destination destination, bool selected = false);
std::optional<Destination> destinationAt(const QString& path);

} // namespace pos::app
