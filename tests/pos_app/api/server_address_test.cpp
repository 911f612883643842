#include "pos_app/api/server_address.h"

#include <gtest/gtest.h>

namespace pos::app {
namespace {

TEST(ServerAddress, AcceptsHttpsAnywhereAndHttpOnlyOnThisComputer)
{
    struct Case {
        const char* address;
        bool acceptable;
    };
    const Case cases[] = {
        {"https://pos.example.com", true},
        {"https://pos.example.com:8443/rovalen", true},
        {"HTTPS://pos.example.com/rovalen/", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.8.9.10/rovalen", true},
        {"http://localhost:3000", true},
        {"http://LocalHost", true},
        {"http://[::1]:8080/", true},
        {"http://pos.example.com", false}, // token and passwords in clear to another host
        {"http://192.168.1.20:8080", false},
        {"http://128.0.0.1", false},
        {"http://localhost.example.com", false},
        {"ftp://pos.example.com", false},
        {"pos.example.com/rovalen", false}, // relative
        {"/rovalen", false},
        {"https:///rovalen", false},             // no host
        {"https://pos.example.com/#top", false}, // fragment
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(isAcceptableServerAddress(QUrl(QString::fromUtf8(c.address))), c.acceptable);
    }
}

TEST(ServerAddress, RefusalNamesTheArgumentTheRuleAndTheAddress)
{
    try {
        requireServerAddress(QUrl(QStringLiteral("http://pos.example.com/rovalen")), "serverUrl");
        FAIL() << "accepted";
    } catch (const ServerAddressError& error) {
        EXPECT_EQ(error.argument(), "serverUrl");
        EXPECT_EQ(error.address(), QUrl(QStringLiteral("http://pos.example.com/rovalen")));
        EXPECT_EQ(std::string(error.what()),
                  std::string("Invalid argument (serverUrl): ") + ServerAddressError::rule +
                      ": http://pos.example.com/rovalen");
    }
}

TEST(ServerAddress, RefusalNeverCarriesUserInfo)
{
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        {"http://user:s3cret@evil.example/x", "http://evil.example/x"},
        {"http://:s3cret@evil.example", "http://evil.example"},
        {"http://s3cret@evil.example", "http://evil.example"}, // a token as the user name
        {"ftp://user:s3cret@127.0.0.1/x", "ftp://127.0.0.1/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        try {
            requireServerAddress(QUrl(QString::fromLatin1(c.address)), "serverUrl");
            ADD_FAILURE() << "accepted";
        } catch (const ServerAddressError& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("Invalid argument (serverUrl): ") + ServerAddressError::rule +
                          ": " + c.shown);
            EXPECT_EQ(error.address().toString().toStdString(), c.shown);
        }
    }
}

TEST(ApiRoot, EndsInApiV1UnderTheServerPath)
{
    struct Case {
        const char* address;
        const char* root;
    };
    const Case cases[] = {
        {"https://pos.example.com/rovalen", "https://pos.example.com/rovalen/api/v1/"},
        {"https://pos.example.com/rovalen/", "https://pos.example.com/rovalen/api/v1/"},
        {"https://pos.example.com", "https://pos.example.com/api/v1/"},
        {"https://pos.example.com/", "https://pos.example.com/api/v1/"},
        {"http://127.0.0.1:8080/a/b", "http://127.0.0.1:8080/a/b/api/v1/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(apiRootOf(QUrl(QString::fromUtf8(c.address))).toString().toStdString(), c.root);
    }
}

TEST(ApiRoot, RefusesAnUnusableAddressAsTheBaseUrlArgument)
{
    for (const char* address : {"ftp://pos.example.com", "rovalen", "https://pos.example.com/#x"}) {
        SCOPED_TRACE(address);
        try {
            apiRootOf(QUrl(QString::fromUtf8(address)));
            ADD_FAILURE() << "accepted";
        } catch (const ServerAddressError& error) {
            EXPECT_EQ(error.argument(), "baseUrl");
        }
    }
}

} // namespace
} // namespace pos::app
