// The locations of the stock forms and lists: which one a form starts on, and what a location
// id is called.
#pragma once

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/manager_session_notifier.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pos::app {

// The active locations, in list order: the only ones a stock form offers.
std::vector<Place> activePlaces(const std::vector<Place>& places);

// The entries of a location drop-down: (name, id) of each active location but `except`.
std::vector<std::pair<QString, QString>>
placeChoices(const std::vector<Place>& places,
             const std::optional<std::string>& except = std::nullopt);

// `preferred` when an active location has that id, else the first active location; none when no
// location is active.
std::optional<std::string> defaultPlace(const std::vector<Place>& places,
                                        const std::optional<std::string>& preferred);

// The name of the first location with `id`, or the id itself when none has it.
QString placeName(const std::vector<Place>& places, const std::string& id);

// The names of the locations by id, for the rows of a list. An id of none read is shown unnamed
// when every location was read, and as one past those read when the list was cut short: a row
// must not pass for one without a location.
class PlaceNames {
public:
    PlaceNames(const AllPages<Place>& places, const AppLocalizations& l);
    QString operator()(const QString& id) const;

private:
    std::map<std::string, QString> m_names;
    QString m_unread;
};

} // namespace pos::app
