// A manager signed in to the fake back office on loopback, with the client every back-office
// test calls through and the expiries it reported.
#pragma once

#include "pos_app/manager/manager_api.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/fake_back_office.h"
#include "tests/support/fake_devices.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pos::test {

class SignedInManager : public ::testing::Test {
protected:
    SignedInManager()
    {
        backOffice.addManager("ann@corner.test", "secret-1");
        token =
            awaitTask(api.signIn({"corner", std::nullopt, "Till", "ann@corner.test", "secret-1"}))
                .token;
    }

    // The last request: method, path below the API root, query and body.
    std::string lastRequest() const
    {
        const RecordedRequest& r = server.requests().back();
        return r.method.toStdString() + " " +
            r.path.section(QStringLiteral("/api/v1/"), 1).toStdString() + "?" +
            r.query.toStdString() + " " + r.body.toStdString();
    }

    // One call and the request it must send, as lastRequest() writes it.
    struct RequestCase {
        const char* name;
        std::function<void()> call;
        std::string request;
    };
    // Runs each call and compares what it sent; no call ends the session.
    void expectRequests(const std::vector<RequestCase>& cases)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            c.call();
            EXPECT_EQ(lastRequest(), c.request);
        }
        EXPECT_TRUE(expiries.empty());
    }

    FakeBusinessServer server;
    FakeBackOffice backOffice{server};
    FakeDevices devices{server, backOffice};
    QNetworkAccessManager http;
    std::optional<std::string> token;
    std::vector<bool> expiries; // the `suspended` flag of every expiry call
    app::ManagerApi api{app::ApiClient(server.address(), http,
                                       [this]() -> std::optional<QString> {
                                           if (!token)
                                               return std::nullopt;
                                           return QString::fromStdString(*token);
                                       }),
                        [this](bool suspended) { expiries.push_back(suspended); }};
};

} // namespace pos::test
