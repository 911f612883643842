// What the till knows of itself for the settings hub (device, register, store, server), read
// once from the stored device information.
#pragma once

#include "pos_app/state/providers.h"
#include "pos_core/json.h"

#include <QString>

namespace pos::app {

struct TillFacts {
    QString device; // name (receipt prefix)
    QString reg;    // name (receipt prefix)
    QString store;  // the location's name
    QString server; // the server address

    bool operator==(const TillFacts&) const = default;
};

// From the device information map (deviceInfoProvider's shape); a missing value or key, or a
// value that is not text, is empty text, and a name without a prefix has no brackets.
TillFacts readTillFacts(const Json& info);

// The facts of deviceInfoProvider, again whenever it is.
extern const FutureProvider<TillFacts> tillFactsProvider;

} // namespace pos::app
