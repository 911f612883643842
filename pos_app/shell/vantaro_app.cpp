// Builds the root view and follows the chosen language and the system's appearance.
#include "pos_app/shell/vantaro_app.h"

#include "pos_app/api/request_globals.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/platform/secondary_windows.h"
#include "pos_app/screens/common/click_through_guard.h"
#include "pos_app/screens/customer_display/customer_display_screen.h"
#include "pos_app/shell/desktop_features.h"
#include "pos_app/shell/failure_teller.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/shell/pos_gate.h"
#include "pos_app/shell/routed_page.h"
#include "pos_app/shell/support_button.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/language_provider.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/system_appearance.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/held_focus.h"
#include "pos_core/money.h"

#include <QEvent>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// The customer display runs in a secondary window of this process, started through the same
// entry as the main window.
void startSecondaryWindow(SecondaryWindow& window)
{
    runCustomerDisplayIfAsked(window);
}

} // namespace

VantaroApp::VantaroApp(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers),
      m_watch(this, providers, [this] { followLanguage(); })
{
    providers.overrideWith(secondaryWindowStartProvider, Provider<SecondaryWindows::Start>([](Ref) {
                               return SecondaryWindows::Start(startSecondaryWindow);
                           }));
    installScreenParts(providers);
    installFailureTeller(providers);
    // From the start: the guard judges a press against the one before, so installed only with
    // the first dialog it would let that dialog's own double click through.
    ClickThroughGuard::install();
    setObjectName(QStringLiteral("vantaro-app"));
    setWindowTitle(QString::fromLatin1(title));
    applyTheme(systemPrefersDark());
    // The language comes first: widgets take the default locale when they are made.
    followLanguage();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_gate = new PosGate(providers, [&providers] { return new RoutedPage(providers); });
    m_features = new DesktopFeatures(m_gate, providers);
    column->addWidget(m_features);
    m_support = new SupportButton(providers, this);
    m_support->raise();
    keepFocusOnShownPage(this);
}

VantaroApp::~VantaroApp() = default;

SupportButton* VantaroApp::supportButton() const
{
    return m_support;
}

void VantaroApp::followLanguage()
{
    m_watch.restart();
    const std::optional<QString> chosen = chosenLanguage(m_watch.watch(languageProvider));
    const QString code = resolveUiLanguage(chosen, m_watch.watch(systemLanguagesProvider));
    if (code != m_language.current())
        m_language.install(code);
    core::MoneyFormat::useLocale(code.toStdString());
    setRequestLocale(code);
}

void VantaroApp::applyTheme(bool dark)
{
    const Branding& branding = brandingProvider();
    applyApplicationTheme(dark ? AppTheme::dark(branding) : AppTheme::light(branding));
    m_dark = dark;
    m_ownPalette = QGuiApplication::palette();
}

void VantaroApp::followSystemTheme()
{
    reconsiderPlatformAppearance();
    if (systemPrefersDark() != m_dark)
        applyTheme(!m_dark);
}

bool VantaroApp::event(QEvent* event)
{
    // The palette changes that applying a theme or reading the platform's cause end with the
    // application's own palette in place; those are not the system's.
    const bool systemChange = event->type() == QEvent::ThemeChange ||
        (event->type() == QEvent::ApplicationPaletteChange &&
         QGuiApplication::palette() != m_ownPalette);
    if (systemChange && !m_followingTheme) {
        m_followingTheme = true;
        followSystemTheme();
        m_followingTheme = false;
    }
    return QWidget::event(event);
}

} // namespace pos::app
