// The tokenless client's providers and the built-in default server address.
#include "pos_app/api/server_address.h"
#include "pos_app/state/api_providers.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

TEST(ApiProviders, DefaultAddressIsAnAcceptedHttpsAddressUnderRovalen)
{
    const QUrl address = app::defaultServerAddress();
    EXPECT_TRUE(app::isAcceptableServerAddress(address));
    EXPECT_EQ(address.scheme(), "https");
    EXPECT_EQ(address.path(), "/rovalen");
}

TEST(ApiProviders, ClientFollowsItsSources)
{
    app::Providers providers;
    const auto first = providers.read(app::apiClientProvider);
    EXPECT_EQ(first->apiRoot(), app::apiRootOf(app::defaultServerAddress()));
    EXPECT_EQ(providers.read(app::apiClientProvider), first); // kept

    providers.invalidate(app::httpClientProvider);
    const auto second = providers.read(app::apiClientProvider);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->apiRoot(), first->apiRoot());
}

} // namespace
} // namespace pos::test
