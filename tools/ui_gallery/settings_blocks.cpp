// Sample states of the device settings pages, in English and in Arabic.
#include "tools/ui_gallery/settings_blocks.h"

#include "tools/ui_gallery/gallery_sample.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/hardware/display_settings_screen.h"
#include "pos_app/screens/hardware/language_settings_screen.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/language_provider.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/themed_text.h"

#include <QAbstractButton>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace pos::gallery {
namespace {

using namespace pos::app;

class SampleHardware : public HardwareSettingsNotifier {
public:
    QCoro::Task<HardwareSettings> build() override
    {
        co_return HardwareSettings{.touchMode = true, .customerDisplay = true};
    }
};

class SampleLanguage : public LanguageNotifier {
public:
    explicit SampleLanguage(std::optional<QString> chosen) : m_chosen(std::move(chosen)) {}
    QCoro::Task<std::optional<QString>> build() override { co_return m_chosen; }

private:
    std::optional<QString> m_chosen;
};

// Both switches on, the customer display's note under its switch, and the start-up switch
// refused by an autostart entry that is a folder. Pushed, as the hub opens it on a phone.
QWidget* displaySettings(Language language, bool pushed)
{
    auto* host = new Sample(language);
    Providers& providers = host->providers();
    providers.overrideWith(hardwareSettingsProvider,
                           AsyncNotifierProvider<HardwareSettingsNotifier>(
                               [] { return std::make_unique<SampleHardware>(); }));
    const QTemporaryDir config;
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QDir().mkpath(StartWithWindows::entryFile());
    providers.overrideWith(startWithWindowsProvider,
                           Provider<std::shared_ptr<const StartWithWindows>>([](Ref) {
                               return std::make_shared<const StartWithWindows>(
                                   StartWithWindows::appName, QStringLiteral("/opt/rovalen/pos"));
                           }));
    auto* page = new DisplaySettingsScreen(providers);
    if (pushed) {
        auto* stack = new PageStack(new QWidget);
        stack->push(page);
        host->hold(stack);
    } else {
        host->hold(page);
    }
    page->findChild<QAbstractButton*>(QStringLiteral("start-with-windows"))->click();
    qputenv("XDG_CONFIG_HOME", savedConfig);
    QCoreApplication::processEvents();
    // The note of a switch-on on a till with one monitor, as the page shows it.
    auto* note = page->findChild<ThemedText*>(QStringLiteral("customer-display-note"));
    note->setText(lookupAppLocalizations(page->locale()).customerDisplaySameMonitor());
    note->show();
    return host;
}

// English with no choice (the device's language marked), any other language chosen in itself.
QWidget* languageSettings(Language language)
{
    auto* host = new Sample(language);
    const std::optional<QString> chosen =
        language == Language::english ? std::nullopt : std::optional(codeOf(language));
    host->providers().overrideWith(languageProvider,
                                   AsyncNotifierProvider<LanguageNotifier>([chosen] {
                                       return std::make_unique<SampleLanguage>(chosen);
                                   }));
    return host->hold(new LanguageSettingsScreen(host->providers()));
}

} // namespace

QList<GalleryBlock> settingsBlocks()
{
    return {
        {QStringLiteral("display-settings"), QSize(760, 560),
         [](Language language) { return displaySettings(language, false); }, BlockKind::screen},
        {QStringLiteral("display-settings-phone"), QSize(400, 760),
         [](Language language) { return displaySettings(language, true); }},
        {QStringLiteral("language-settings"), QSize(760, 960), languageSettings, BlockKind::screen},
    };
}

} // namespace pos::gallery
