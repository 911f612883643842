// The app-wide providers of the tokenless server client.
#include "pos_app/state/api_providers.h"

#include "pos_app/api/server_address.h"

namespace pos::app {

QUrl defaultServerAddress()
{
    // A local server for the start-up tests, or a person pairing a till by hand.
    const QString replaced = qEnvironmentVariable(defaultServerVariable);
    if (!replaced.isEmpty()) {
        const QUrl address(replaced, QUrl::StrictMode);
        requireServerAddress(address, defaultServerVariable);
        return address;
    }
    const QUrl address(QStringLiteral(POS_DEFAULT_SERVER_URL));
    requireServerAddress(address, "POS_DEFAULT_SERVER_URL");
    return address;
}

const Provider<QNetworkAccessManager*> httpClientProvider([](Ref ref) {
    auto* http = new QNetworkAccessManager;
    // Later, not now: replies still running belong to it and end as it goes.
    ref.onDispose([http] { http->deleteLater(); });
    return http;
});

const Provider<QUrl> apiBaseUrlProvider([](Ref) { return defaultServerAddress(); });

const Provider<std::shared_ptr<const ApiClient>> apiClientProvider([](Ref ref) {
    const auto& http = ref.watch(httpClientProvider);
    return std::make_shared<const ApiClient>(ref.watch(apiBaseUrlProvider), *http);
});

} // namespace pos::app
