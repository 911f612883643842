// The screen parts the shell builds for the till pages below it.
#include "pos_app/shell/screen_parts.h"

#include "pos_app/shell/screen_table.h"
#include "pos_app/shell/support_button.h"
#include "pos_app/shell/till_status_screens.h"

namespace pos::app {

ScreenParts shellScreenParts()
{
    ScreenParts parts{{
        {screen_part::syncProblems,
         [](Providers& providers, QWidget* parent) -> QWidget* {
             return new SyncProblems(providers, parent);
         }},
        {screen_part::supportEntry,
         [](Providers& providers, QWidget* parent) -> QWidget* {
             return new SupportTile(providers, true, parent);
         }},
    }};
    // The device settings pages are screens of the table, shown inside the hub.
    for (const char* key : {screen_part::printerSettings, screen_part::scannerSettings,
                            screen_part::languageSettings, screen_part::displaySettings}) {
        parts.byKey[QString::fromLatin1(key)] = [key](Providers& providers, QWidget* parent) {
            return makeScreen(QString::fromLatin1(key), providers, parent);
        };
    }
    return parts;
}

void installScreenParts(Providers& providers)
{
    providers.overrideWith(screenPartsProvider,
                           Provider<ScreenParts>([](Ref) { return shellScreenParts(); }));
}

} // namespace pos::app
