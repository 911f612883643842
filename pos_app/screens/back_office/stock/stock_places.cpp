// Location choices of the stock screens.
#include "pos_app/screens/back_office/stock/stock_places.h"

#include <algorithm>

namespace pos::app {

// Picks and names locations for the stock forms and lists. placeChoices and defaultPlace both
// start from activePlaces, so an inactive location is neither offered nor chosen as the default.
// placeName and PlaceNames search all the locations they are given, so a transfer or movement at a
// location that is now inactive still shows its name.
std::vector<Place> activePlaces(const std::vector<Place>& places)
{
    std::vector<Place> active;
    std::ranges::copy_if(places, std::back_inserter(active),
                         [](const Place& place) { return place.isActive; });
    return active;
}

std::vector<std::pair<QString, QString>> placeChoices(const std::vector<Place>& places,
                                                      const std::optional<std::string>& except)
{
    std::vector<std::pair<QString, QString>> choices;
    // An empty `except` equals no id, so every active location is then offered.
    for (const Place& place : activePlaces(places))
        if (place.id != except)
            choices.emplace_back(QString::fromStdString(place.name),
                                 QString::fromStdString(place.id));
    return choices;
}

std::optional<std::string> defaultPlace(const std::vector<Place>& places,
                                        const std::optional<std::string>& preferred)
{
    const std::vector<Place> active = activePlaces(places);
    if (preferred &&
        std::ranges::any_of(active, [&](const Place& p) { return p.id == *preferred; }))
        return preferred;
    // Reached when `preferred` is empty, unknown or inactive; front() needs at least one active
    // location.
    if (active.empty())
        return std::nullopt;
    return active.front().id;
}

QString placeName(const std::vector<Place>& places, const std::string& id)
{
    const auto found = std::ranges::find(places, id, &Place::id);
    return QString::fromStdString(found == places.end() ? id : found->name);
}

PlaceNames::PlaceNames(const AllPages<Place>& places, const AppLocalizations& l)
    : m_unread(places.cutShort ? l.invPlaceNotRead(static_cast<int>(places.items.size()))
                               : QString())
{
    // try_emplace keeps the first name of a repeated id, the same one placeName would find.
    for (const Place& place : places.items)
        m_names.try_emplace(place.id, QString::fromStdString(place.name));
}

QString PlaceNames::operator()(const QString& id) const
{
    const auto found = m_names.find(id.toStdString());
    return found == m_names.end() ? m_unread : found->second;
}

} // namespace pos::app
