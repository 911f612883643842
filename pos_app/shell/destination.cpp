// The places' paths, names, labels and icons.
#include "pos_app/shell/destination.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/ui/glyphs.h"

namespace pos::app {
namespace {

struct Place {
    const char* name;
    Glyph glyph;
    QString (AppLocalizations::*label)() const;
};

const Place& placeOf(Destination destination)
{
    using L = AppLocalizations;
    static const Place places[] = {
        {"dashboard", Glyph::dashboard, &L::navBusiness},
        {"sell", Glyph::cart, &L::navSell},
        {"sales", Glyph::receipt, &L::navSales},
        {"quotations", Glyph::clipboard, &L::navQuotations},
        {"shift", Glyph::wallet, &L::navShift},
        {"settings", Glyph::gear, &L::navSettings},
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
    return glyphIcon(placeOf(destination).glyph,
                     selected ? GlyphWeight::bold : GlyphWeight::regular);
}

std::optional<Destination> destinationAt(const QString& path)
{
    for (Destination destination : allDestinations)
        if (destinationPath(destination) == path)
            return destination;
    return std::nullopt;
}

} // namespace pos::app
