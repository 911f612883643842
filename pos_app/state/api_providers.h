// The app-wide providers of the one server client that needs no token: the shared HTTP client,
// the built-in default server address and a client at that address.
#pragma once

#include "pos_app/api/api_client.h"
#include "pos_app/state/providers.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <memory>

namespace pos::app {

// Replaces the build's default server address when set and not empty.
inline constexpr const char* defaultServerVariable = "ROVALEN_DEFAULT_SERVER";

// The build's default server address (the POS_DEFAULT_SERVER_URL setting) or the one in
// ROVALEN_DEFAULT_SERVER, checked like every address that enters the till.
QUrl defaultServerAddress();

// Owned by the provider and closed when it is disposed.
extern const Provider<QNetworkAccessManager*> httpClientProvider;
extern const Provider<QUrl> apiBaseUrlProvider;
// Without a token; rebuilt when either of the two above changes.
extern const Provider<std::shared_ptr<const ApiClient>> apiClientProvider;

} // namespace pos::app
