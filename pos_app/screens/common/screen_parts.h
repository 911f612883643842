// Views that a till page shows but other areas build, made by key: the sync problems list and
// the support entry of the shell, the device settings screens, the manager area, the back office
// of a device without a till (which the account gate shows) and the back-office modules' screens.
// The table is empty here; the application root puts the full one in its place
// (installScreenParts in pos_app/shell/installed_screen_parts.h), since only the areas above the
// screens know those views. A key nobody registered gives an empty widget named by the key, never
// stand-in content.
#pragma once

#include "pos_app/state/providers.h"

#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace pos::app {

using ScreenPartFactory = std::function<QWidget*(Providers& providers, QWidget* parent)>;
// Factories have no equality, so neither has the table: every new table counts as a change.
struct ScreenParts {
    std::map<QString, ScreenPartFactory> byKey;
};

namespace screen_part {
inline constexpr char syncProblems[] = "sync-problems";
inline constexpr char supportEntry[] = "support-entry";
inline constexpr char printerSettings[] = "printer-settings";
inline constexpr char scannerSettings[] = "scanner-settings";
inline constexpr char languageSettings[] = "language-settings";
inline constexpr char displaySettings[] = "display-settings";
inline constexpr char managerArea[] = "manager-area";
inline constexpr char cameraScan[] = "camera-scan";
inline constexpr char noTillHome[] = "no-till-home";
} // namespace screen_part

// The key of a back-office module's screen: "module-" and the module's id. The shell's screen
// table holds them, and hands them to the screen parts, so that one screen can open another.
QString moduleScreenKey(const QString& moduleId);

extern const Provider<ScreenParts> screenPartsProvider;

QWidget* makeScreenPart(const QString& key, Providers& providers, QWidget* parent = nullptr);

} // namespace pos::app
