// The screens that other areas build, reached by key: the gate's full screens, the till's
// destinations, the business dashboard and the back-office modules.
#pragma once

#include "pos_app/screens/common/screen_parts.h"
#include "pos_app/shell/screen_factory.h"
#include "pos_app/state/providers.h"

#include <QString>

#include <map>

class QWidget;

namespace pos::app {

// The keys the gate and the router ask for. A back-office module's key is moduleScreenKey of
// its id.
namespace screen_key {
inline constexpr char accountGate[] = "account-gate";
inline constexpr char waitingForRegister[] = "waiting-for-register";
inline constexpr char signIn[] = "sign-in";
inline constexpr char businessHome[] = "business-home";
inline constexpr char openShift[] = "open-shift";
inline constexpr char dashboard[] = "dashboard";
inline constexpr char sell[] = "sell";
inline constexpr char sales[] = "sales";
inline constexpr char quotations[] = "quotations";
inline constexpr char shift[] = "shift";
inline constexpr char settings[] = "settings";
} // namespace screen_key

// A struct, not the map itself: factories cannot be compared, so every table counts as new.
struct ScreenTable {
    std::map<QString, ScreenFactory> factories;
};

// The registered screens; tests put their own in its place with `overrideWith`.
extern const Provider<ScreenTable> screenTableProvider;

// The screen registered under `key`, or an empty page whose objectName is `key`.
QWidget* makeScreen(const QString& key, Providers& providers, QWidget* parent = nullptr);

} // namespace pos::app
