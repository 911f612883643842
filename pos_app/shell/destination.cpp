// The places' paths, names, labels and icons.
#include "pos_app/shell/destination.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/ui/icons.h"

namespace pos::app {
namespace {

// A single static table holds the fixed name, icon and label getter of each destination, and the
// functions below are lookups into it. The path and the debug string are built from the name, and
// a path is turned back into a destination by comparing it with the path built for each one.
struct Place {
    const char* name;
    Icon glyph;
    QString (AppLocalizations::*label)() const;
};

const Place& placeOf(Destination destination)
{
    using L = AppLocalizations;
    // The rows must stand in the order of the Destination enumerators, because the enumerator's
    // value is the index: sales is 2 and takes the third row.
    static const Place places[] = {
        {"dashboard", Icon::dashboard, &L::navBusiness},
        {"sell", Icon::cart, &L::navSell},
        {"sales", Icon::receipt, &L::navSales},
        {"quotations", Icon::clipboard, &L::navQuotations},
        {"shift", Icon::wallet, &L::navShift},
        {"settings", Icon::gear, &L::navSettings},
    };
    return places[static_cast<int>(destination)];
}

} // namespace

QString destinationName(Destination destination)
{
    return QString::fromLatin1(placeOf(destination).name);
}

QString destinationPath(Destination destination)
{
    return QLatin1Char('/') + destinationName(destination);
}

QString toString(Destination destination)
{
    return QStringLiteral("Destination.") + destinationName(destination);
}

QString destinationLabel(Destination destination, const AppLocalizations& l)
{
    return (l.*placeOf(destination).label)();
}

QIcon destinationIcon(Destination destination, bool selected)
{
    return appIcon(placeOf(destination).glyph, selected ? IconWeight::bold : IconWeight::regular);
}

std::optional<Destination> destinationAt(const QString& path)
{
    // Only an exact match counts: "/sell" gives sell, while "sell", "/sell/" and an empty path
    // give nothing.
    for (Destination destination : allDestinations)
        if (destinationPath(destination) == path)
            return destination;
    return std::nullopt;
}

} // namespace pos::app
