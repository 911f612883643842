// The tokenless client's providers and the built-in default server address.
#include "pos_app/api/server_address.h"
#include "pos_app/state/api_providers.h"

#include <gmock/gmock.h>

#include <QScopeGuard>

namespace pos::test {
namespace {

// With the environment variable unset, the built-in address has to pass the same acceptance check
// that an override goes through.
TEST(ApiProviders, DefaultAddressIsAnAcceptedHttpsAddressUnderRovalen)
{
    const QUrl address = app::defaultServerAddress();
    EXPECT_TRUE(app::isAcceptableServerAddress(address));
    EXPECT_EQ(address.scheme(), "https");
    EXPECT_EQ(address.path(), "/rovalen");
}

TEST(ApiProviders, TheEnvironmentReplacesTheDefaultOnlyWithAnAcceptableAddress)
{
    // The variable belongs to the whole process, so the guard unsets it on every way out; left
    // set, it would change the default that later tests read.
    const auto restore = qScopeGuard([] { qunsetenv(app::defaultServerVariable); });
    // Plain http is accepted here for a loopback host, while the loop below expects it to be
    // refused for shop.example.
    qputenv(app::defaultServerVariable, "http://127.0.0.1:8123/local");
    EXPECT_EQ(app::defaultServerAddress(), QUrl("http://127.0.0.1:8123/local"));
    app::Providers providers;
    EXPECT_EQ(providers.read(app::apiBaseUrlProvider), QUrl("http://127.0.0.1:8123/local"));

    // An unacceptable override throws instead of falling back quietly to the built-in address.
    for (const char* refused :
         {"http://shop.example/local", "ftp://127.0.0.1/", "not an address"}) {
        qputenv(app::defaultServerVariable, refused);
        EXPECT_THROW(app::defaultServerAddress(), app::ServerAddressError) << refused;
    }
    qputenv(app::defaultServerVariable, "");
    EXPECT_EQ(app::defaultServerAddress().path(), "/rovalen");
}

TEST(ApiProviders, ClientFollowsItsSources)
{
    app::Providers providers;
    const auto first = providers.read(app::apiClientProvider);
    EXPECT_EQ(first->apiRoot(), app::apiRootOf(app::defaultServerAddress()));
    EXPECT_EQ(providers.read(app::apiClientProvider), first); // kept

    // The client depends on the HTTP client, so invalidating that source makes the next read build
    // a new one with the same root.
    providers.invalidate(app::httpClientProvider);
    const auto second = providers.read(app::apiClientProvider);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->apiRoot(), first->apiRoot());
}

} // namespace
} // namespace pos::test
