// Reads the chosen UI language from the device values.
#include "pos_app/state/language_provider.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/state/pos_services.h"

#include <QLocale>

namespace pos::app {

QCoro::Task<std::optional<QString>> LanguageNotifier::build()
{
    const Ref ref = this->ref();
    const std::shared_ptr<PosServices> services = co_await ref.future(posServicesProvider);
    std::optional<std::string> stored;
    try {
        stored = co_await DeviceValueAccess::value(services->database(),
                                                   std::string(DeviceKeys::language));
    } catch (const ProviderDisposed&) {
        throw;
    } catch (...) {
        co_return std::nullopt;
    }
    if (!stored || stored->empty())
        co_return std::nullopt;
    co_return QString::fromStdString(*stored);
}

const AsyncNotifierProvider<LanguageNotifier> languageProvider;

const Provider<QStringList> systemLanguagesProvider([](Ref) {
    return QLocale::system().uiLanguages();
});

std::optional<QString> chosenLanguage(const AsyncValue<std::optional<QString>>& value)
{
    const auto* data = value.dataOrNull();
    return data ? *data : std::nullopt;
}

} // namespace pos::app
