// The page "Screen and start-up": switches touch mode, the customer display on a second
// monitor and starting with the session, with a note on where the customer display can show.
#include "pos_app/screens/hardware/display_settings_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/platform/customer_display_window.h"
#include "pos_app/platform/start_with_windows.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/progress_spinner.h"
#include "pos_app/ui/themed_text.h"

#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Shows three switches and carries out their clicks, with refresh() drawing them from the stored
// settings and the page's own fields. Clicks on touch mode and the customer display start tasks
// that update the settings, and the listener on the provider then calls refresh(). The start-up
// switch works on the start-up entry directly and keeps the outcome in the page. Switching the
// customer display on also asks the display where it can show and leaves the answer as a note for
// refresh() to draw.
QString noteText(const AppLocalizations& l, DisplayNote note)
{
    switch (note) {
    case DisplayNote::unavailable:
        return l.customerDisplayUnavailable();
    case DisplayNote::secondMonitor:
        return l.customerDisplaySecondMonitor();
    case DisplayNote::sameMonitor:
        return l.customerDisplaySameMonitor();
    }
    return {};
}

std::optional<DisplayNote> noteFor(bool available, std::optional<DisplayPlacement> placement)
{
    // Availability is decided first, so a placement reported by an unavailable display is ignored.
    if (!available)
        return DisplayNote::unavailable;
    // An empty placement equals neither value, so an unknown place falls through both tests and
    // gives no note.
    if (placement == DisplayPlacement::secondMonitor)
        return DisplayNote::secondMonitor;
    if (placement == DisplayPlacement::sameMonitor)
        return DisplayNote::sameMonitor;
    return std::nullopt;
}

} // namespace

DisplaySettingsScreen::DisplaySettingsScreen(Providers& providers, QWidget* parent)
    : SettingsPage(parent), m_providers(providers),
      m_startUp(providers.read(startWithWindowsProvider)), m_spinner(new ProgressSpinner),
      m_switches(new QWidget),
      m_touchMode(new ChoiceTile(ChoiceTile::Mark::toggle, [this] { switchTouchMode(); })),
      m_customerDisplay(new ChoiceTile(
          ChoiceTile::Mark::toggle,
          [this] {
              // The settings are read at the time of the click, so it inverts the value as it
              // stands then. While they are still loading the pointer is null and the click does
              // nothing.
              const auto* settings = m_providers.read(hardwareSettingsProvider).dataOrNull();
              if (settings)
                  startTask(this, m_providers, switchCustomerDisplay(!settings->customerDisplay));
          })),
      m_noteText(
          new ThemedText({}, TextRole::bodySmall, ColorRef::role(&ColorScheme::onSurfaceVariant))),
      m_startWithSystem(new ChoiceTile(ChoiceTile::Mark::toggle, [this] { switchStartUp(); })),
      m_startUpError(new ErrorText)
{
    setObjectName(QStringLiteral("display-settings"));
    m_touchMode->setObjectName(QStringLiteral("touch-mode"));
    m_customerDisplay->setObjectName(QStringLiteral("customer-display"));
    m_noteText->setObjectName(QStringLiteral("customer-display-note"));
    m_noteText->setMaxLines(0);
    m_startWithSystem->setObjectName(QStringLiteral("start-with-windows"));
    m_startUpError->setObjectName(QStringLiteral("start-with-windows-failure"));

    // The notes stand under their switch's title, not under its edge.
    auto* switches = new QVBoxLayout(m_switches);
    switches->setContentsMargins(0, 0, 0, 0);
    switches->setSpacing(0);
    switches->addWidget(m_touchMode);
    switches->addWidget(m_customerDisplay);
    auto* note = new QVBoxLayout;
    note->setContentsMargins(16, 0, 16, 8);
    note->addWidget(m_noteText);
    switches->addLayout(note);
    switches->addWidget(m_startWithSystem);
    auto* failure = new QVBoxLayout;
    failure->setContentsMargins(16, 0, 16, 0);
    failure->addWidget(m_startUpError);
    switches->addLayout(failure);

    column()->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column()->addWidget(m_switches);

    // An entry that cannot be read counts as none.
    m_startsWithSystem = m_startUp->isEnabled();
    m_settingsWatch = providers.listen(hardwareSettingsProvider, [this] { refresh(); });
    // Draws the page once now, without waiting for a change of the settings.
    refresh();
}

void DisplaySettingsScreen::refresh()
{
    const AppLocalizations l = AppLocalizations::of(this);
    setTitle(l.displaySettingsTitle());
    const auto* settings = m_providers.read(hardwareSettingsProvider).dataOrNull();
    // Until there are settings only the spinner shows, and the early return may leave the switches
    // without texts because their holder is hidden.
    m_spinner->setVisible(!settings);
    m_switches->setVisible(settings != nullptr);
    if (!settings)
        return;
    m_touchMode->setTexts(l.touchModeLabel(), l.touchModeHelp());
    m_touchMode->setChecked(settings->touchMode);
    m_customerDisplay->setTexts(l.customerDisplayLabel(), l.customerDisplayHelp());
    m_customerDisplay->setChecked(settings->customerDisplay);
    // The note is held apart from the setting, so it must also disappear when the setting is off,
    // whoever turned it off.
    const bool noteShown = m_note && settings->customerDisplay;
    m_noteText->setText(noteShown ? noteText(l, *m_note) : QString());
    m_noteText->setVisible(noteShown);
    m_startWithSystem->setTexts(l.startWithWindowsLabel(), l.startWithWindowsHelp());
    m_startWithSystem->setChecked(m_startsWithSystem);
    m_startUpError->setText(m_startUpFailure
                                ? std::optional(l.startWithWindowsFailed(*m_startUpFailure))
                                : std::nullopt);
}

void DisplaySettingsScreen::switchTouchMode()
{
    const auto* settings = m_providers.read(hardwareSettingsProvider).dataOrNull();
    if (!settings)
        return;
    // Not waited for: the switch follows once the setting is stored.
    startTask(
        this, m_providers,
        m_providers.notifier(hardwareSettingsProvider).update({.touchMode = !settings->touchMode}));
}

QCoro::Task<> DisplaySettingsScreen::switchCustomerDisplay(bool on)
{
    // The page can be closed while this coroutine waits. The guarded pointer tells whether it
    // still exists, and the providers are taken now because m_providers is a member of the page.
    const QPointer<DisplaySettingsScreen> self(this);
    Providers& providers = m_providers;
    // The note of the previous switch-on goes before the wait, so it does not stand beside a
    // result that is still being found.
    m_note.reset();
    refresh();
    // The new value is stored before the display is asked about itself. After this line the page
    // may be gone, so no member is used until it has been checked.
    co_await providers.notifier(hardwareSettingsProvider).update({.customerDisplay = on});
    if (!on)
        co_return;
    // The shared pointer keeps the display alive across the next wait. A customer display of
    // another type fails the cast and leaves no note.
    const auto display =
        std::dynamic_pointer_cast<WindowCustomerDisplay>(providers.read(customerDisplayProvider));
    if (!display)
        co_return;
    const bool available = co_await display->isAvailable();
    // Both m_note and refresh() belong to the page, so this test has to stand between the wait and
    // them.
    if (!self)
        co_return;
    m_note = noteFor(available, display->placement());
    refresh();
}

void DisplaySettingsScreen::switchStartUp()
{
    try {
        if (m_startsWithSystem)
            m_startUp->disable();
        else
            m_startUp->enable();
        // The entry is read back instead of flipping the flag, so the switch shows what the system
        // now holds.
        m_startsWithSystem = m_startUp->isEnabled();
        m_startUpFailure.reset();
    } catch (const OsError& error) {
        // A throw skips the read-back, so m_startsWithSystem keeps its last known value: a failed
        // switch-on from off stays off, with the system's message below it.
        m_startUpFailure = error.message();
    }
    refresh();
}

} // namespace pos::app
