// The screen parts the shell builds for the till pages below it.
#include "pos_app/shell/installed_screen_parts.h"

#include "pos_app/camera/camera_scan_screen.h"
#include "pos_app/screens/back_office/kit/module_list.h"
#include "pos_app/screens/back_office/no_till_home.h"
#include "pos_app/shell/screen_factory.h"
#include "pos_app/shell/screen_table.h"
#include "pos_app/shell/shell_navigation.h"
#include "pos_app/shell/support_button.h"
#include "pos_app/shell/till_status_screens.h"
// Each settings screen's include and row go under the comment line naming its key.
// printer-settings
#include "pos_app/screens/hardware/printer_settings_screen.h"
// scanner-settings
#include "pos_app/screens/hardware/scanner_settings_screen.h"
// language-settings
#include "pos_app/screens/hardware/language_settings_screen.h"
// display-settings
#include "pos_app/screens/hardware/display_settings_screen.h"
// manager-area
#include "pos_app/screens/back_office/manager/manager_area_screen.h"

namespace pos::app {
namespace {

// The back-office modules' screens of the screen table, so that a back-office screen can open
// another module's screen by its id.
void addModuleScreens(ScreenParts& parts, const ScreenTable& table)
{
    const QString prefix = moduleScreenKey({});
    for (const auto& [key, factory] : table.factories)
        if (key.startsWith(prefix))
            parts.byKey.insert_or_assign(key, factory);
}

} // namespace

ScreenParts shellScreenParts()
{
    return ScreenParts{{
        {screen_part::syncProblems,
         [](Providers& providers, QWidget* parent) -> QWidget* {
             return new SyncProblems(providers, parent);
         }},
        {screen_part::supportEntry,
         [](Providers& providers, QWidget* parent) -> QWidget* {
             return new SupportTile(providers, true, parent);
         }},
        // printer-settings
        {screen_part::printerSettings,
         [](Providers& providers, QWidget* parent) -> QWidget* {
             return new PrinterSettingsScreen(providers, parent);
         }},
        // scanner-settings
        {screen_part::scannerSettings, construct<ScannerSettingsScreen>},
        {screen_part::cameraScan, construct<CameraScanScreen>},
        {screen_part::noTillHome, construct<NoTillHome>},
        // language-settings
        {screen_part::languageSettings, construct<LanguageSettingsScreen>},
        // display-settings
        {screen_part::displaySettings, construct<DisplaySettingsScreen>},
        // manager-area
        {screen_part::managerArea, construct<ManagerAreaScreen>},
    }};
}

void installScreenParts(Providers& providers)
{
    providers.overrideWith(screenPartsProvider, Provider<ScreenParts>([](Ref ref) {
                               ScreenParts parts = shellScreenParts();
                               addModuleScreens(parts, ref.watch(screenTableProvider));
                               return parts;
                           }));
    providers.overrideWith(moduleListProvider,
                           Provider<ModuleList>([](Ref) { return ModuleList{&shellModules}; }));
}

} // namespace pos::app
