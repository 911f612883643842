// Reads and stores the chosen UI language in the device values.
#include "pos_app/state/language_provider.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/state/pos_services.h"

#include <QLocale>

namespace pos::app {

// Reads, stores and publishes the chosen language, with none standing for no choice. A code passes
// through canonicalLanguageCode both when it is written and when it is read, so an outdated form
// already in the database is still published as the current one.
QCoro::Task<std::optional<QString>> LanguageNotifier::build()
{
    const Ref ref = this->ref();
    const std::shared_ptr<PosServices> services = co_await ref.future(posServicesProvider);
    std::optional<std::string> stored;
    try {
        stored = co_await DeviceValueAccess::value(services->database(),
                                                   std::string(DeviceKeys::language));
    } catch (const ProviderDisposed&) {
        // Caught ahead of the catch-all, which would otherwise turn a container that ended into
        // "no language chosen".
        throw;
    } catch (...) {
        co_return std::nullopt;
    }
    if (!stored)
        co_return std::nullopt;
    co_return canonicalLanguageCode(QString::fromStdString(*stored));
}

QCoro::Task<> LanguageNotifier::choose(std::optional<QString> code)
{
    const Ref self = ref();
    // An empty code becomes none at this point and so takes the branch that removes the stored
    // value, just as a missing code does.
    const std::optional<QString> canonical = code ? canonicalLanguageCode(*code) : std::nullopt;
    const std::shared_ptr<PosServices> services = co_await self.readFuture(posServicesProvider);
    const std::string key(DeviceKeys::language);
    if (canonical)
        co_await DeviceValueAccess::setValue(services->database(), key, canonical->toStdString());
    else
        co_await DeviceValueAccess::removeValue(services->database(), key);
    self.element(); // a notifier disposed meanwhile publishes nothing
    setState(AsyncValue<std::optional<QString>>::data(canonical));
}

std::optional<QString> canonicalLanguageCode(const QString& code)
{
    if (code.isEmpty())
        return std::nullopt;
    const QLocale::Language language = QLocale::codeToLanguage(code);
    // A code Qt doesn't know comes back as AnyLanguage. Converting that back would lose what was
    // passed in, so the code is returned untouched.
    if (language == QLocale::AnyLanguage)
        return code;
    return QLocale::languageToCode(language);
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
