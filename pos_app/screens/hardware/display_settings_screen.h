// The page "Screen and start-up": touch mode, the customer display on a second monitor, and
// starting the till when the user signs in to the operating system.
#pragma once

#include "pos_app/screens/hardware/settings_page.h"
#include "pos_app/state/providers.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace pos::app {

class ChoiceTile;
class ErrorText;
class ProgressSpinner;
class StartWithWindows;
class ThemedText;

// What the last switch-on of the customer display found.
enum class DisplayNote { unavailable, secondMonitor, sameMonitor };

// The two hardware switches show the stored settings; the start-up switch shows the start-up
// entry as read when the page opened and after each switch that worked.
class DisplaySettingsScreen : public SettingsPage {
    Q_OBJECT
public:
    explicit DisplaySettingsScreen(Providers& providers, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    void switchTouchMode();
    void switchStartUp();
    QCoro::Task<> switchCustomerDisplay(bool on);

    Providers& m_providers;
    std::shared_ptr<const StartWithWindows> m_startUp;
    bool m_startsWithSystem = false;
    std::optional<DisplayNote> m_note;
    std::optional<QString> m_startUpFailure; // the operating system's sentence
    ProgressSpinner* m_spinner;
    QWidget* m_switches;
    ChoiceTile* m_touchMode;
    ChoiceTile* m_customerDisplay;
    ThemedText* m_noteText;
    ChoiceTile* m_startWithSystem;
    ErrorText* m_startUpError;
    Subscription m_settingsWatch;
};

} // namespace pos::app
