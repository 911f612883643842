// Loads, caches and falls back on the support settings.
#include "pos_app/state/support_settings.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/platform/share_out.h"
#include "pos_app/state/api_providers.h"
#include "pos_app/state/pos_services.h"
#include "pos_core/json.h"

namespace pos::app {
namespace {

// What the cache holds back when the server cannot be asked.
SupportSettings cachedFallback(const std::optional<Json>& stored)
{
    // Nothing stored is different from support switched off: it gives the built-in defaults, while
    // the off marker below gives none.
    if (!stored)
        return supportDefaults();
    // The key is tested first because operator[] on a const Json must not be given a missing key.
    const bool off = stored->is_object() && stored->contains("off") && (*stored)["off"] == true;
    if (off)
        return std::nullopt;
    return *stored;
}

} // namespace

SupportSettings supportSettingsOf(const Json& answer)
{
    // A missing "data" throws, while a null one is a valid answer meaning off. The throw sends
    // supportButtonProvider to its fallback, and the malformed answer is not cached.
    if (!answer.is_object() || !answer.contains("data"))
        throw std::runtime_error("the support answer has no \"data\"");
    const Json& data = answer["data"];
    if (data.is_null())
        return std::nullopt;
    if (!data.is_object())
        throw std::runtime_error("the support answer's \"data\" is no object");
    return data;
}

const Json& supportDefaults()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const Json defaults = {
        {"url", ShareOut::chatUrl().toStdString()},
        {"whatsapp", ShareOut::supportNumber().toStdString()},
    };
    return defaults;
}

std::optional<QString> supportUrl(const SupportSettings& settings)
{
    if (!settings || !settings->is_object())
        return std::nullopt;
    const auto url = settings->find("url");
    // The type is tested before get_ref, which throws on anything but a text. Both {"url": 5} and
    // {"url": ""} give none.
    if (url == settings->end() || !url->is_string() || url->get_ref<const std::string&>().empty())
        return std::nullopt;
    return QString::fromStdString(url->get<std::string>());
}

QString supportNumberOf(const SupportSettings& settings)
{
    if (settings && settings->is_object()) {
        const auto number = settings->find("whatsapp");
        if (number != settings->end() && number->is_string())
            return QString::fromStdString(number->get<std::string>());
    }
    return ShareOut::supportNumber();
}

// Works in two stages that fail differently: without services or a readable cache it settles on
// the defaults, and without a usable server answer on what the cache held.
const FutureProvider<SupportSettings>
    supportButtonProvider([](Ref ref) -> QCoro::Task<SupportSettings> {
        std::shared_ptr<PosServices> services;
        SupportSettings fallback;
        try {
            services = co_await ref.future(posServicesProvider);
            // Read before the server is asked because co_await is not allowed inside a catch
            // handler, where the fallback is needed.
            fallback = cachedFallback(co_await DeviceValueAccess::jsonValue(
                services->database(), std::string(DeviceKeys::support)));
        } catch (const ProviderDisposed&) {
            // Passed on, since the catch below would otherwise answer for a provider that has
            // already ended.
            throw;
        } catch (...) {
            co_return supportDefaults(); // no database: nothing is stored either
        }
        try {
            const auto client = ref.read(apiClientProvider);
            SupportSettings data =
                supportSettingsOf(co_await client->get(QStringLiteral("app/support")));
            // Keeps a switched-off answer apart from an empty cache: {"data": null} is stored as
            // {"off": true}, which cachedFallback later reads back as none instead of the
            // defaults.
            const Json stored = data.value_or(Json{{"off", true}});
            co_await DeviceValueAccess::setJson(services->database(),
                                                std::string(DeviceKeys::support), stored);
            co_return data;
        } catch (const ProviderDisposed&) {
            throw;
        } catch (...) {
            co_return fallback;
        }
    });

const Provider<LinkOpenerFunction> supportOpenerProvider([](Ref) -> LinkOpenerFunction {
    return [](QString url) { return ShareOut::openUrl(std::move(url)); };
});

const Provider<bool> supportAsMenuEntryProvider([](Ref) { return false; });

} // namespace pos::app
