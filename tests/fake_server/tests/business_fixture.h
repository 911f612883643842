// The demo business whole on loopback, with a back-office client signed in as any demo person
// and a till's requests sent by hand, for the tests that follow one thing across both sides.
#pragma once

#include "pos_app/manager/manager_api.h"
#include "pos_core/json.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/demo_business.h"
#include "tests/support/demo_corner_pharmacy.h"
#include "tests/support/fake_whole_business.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pos::test {

class BusinessTest : public ::testing::Test {
protected:
    // 2023-11-14 22:13:20 UTC.
    static constexpr std::int64_t now = 1'700'000'000'000;

    BusinessTest()
    {
        business.server.business().serverTimeMs = now;
        seedCornerPharmacy(business);
    }

    void signIn(const std::string& email)
    {
        std::optional<std::string> code;
        for (const FakeManager& manager : business.backOffice.managers)
            if (manager.email == email)
                code = manager.twoFactorCode;
        token = awaitTask(api.signIn({"corner", code, "Till", email, demoPassword})).token;
    }

    // A request to a path below the API root, as a till sends it; the status and the answer.
    std::pair<int, Json> device(const QByteArray& method, const QString& path,
                                const Json& body = {})
    {
        return send(method, path, body, "device-token");
    }
    // The same with the signed-in manager's token.
    std::pair<int, Json> backOffice(const QByteArray& method, const QString& path,
                                    const Json& body = {})
    {
        return send(method, path, body, token);
    }

    // One record of a sync push, as the till writes it.
    static Json record(const std::string& id, const std::string& type, const Json& payload)
    {
        return {{"id", id},
                {"type", type},
                {"occurred_at", "2023-11-14T22:00:00.000Z"},
                {"staff_id", nullptr},
                {"payload", payload}};
    }

    // The cash refund RT-1 of sale-1's lines, each {line_no, disposition} of one unit at `price`.
    static Json cashReturn(const std::vector<std::pair<int, const char*>>& lines,
                           std::int64_t price)
    {
        Json returned = Json::array();
        for (const auto& [lineNo, disposition] : lines)
            returned.push_back({{"line_no", lineNo},
                                {"quantity", "1.000"},
                                {"disposition", disposition},
                                {"amount", price},
                                {"tax_amount", 0}});
        const std::int64_t total = price * static_cast<std::int64_t>(lines.size());
        return {{"return_id", "ret-1"},
                {"sale_id", "sale-1"},
                {"number", "RT-1"},
                {"lines", returned},
                {"refunds", {{{"method", "cash"}, {"amount", total}}}},
                {"total", total},
                {"tax_total", 0}};
    }

    void push(const Json& records)
    {
        device("POST", QStringLiteral("device/sync/push"), {{"records", records}});
    }

    FakeWholeBusiness business;
    QNetworkAccessManager http;
    std::string token;
    app::ManagerApi api{
        app::ApiClient(business.server.address(), http, [this]() -> std::optional<QString> {
            return QString::fromStdString(token);
        })};

private:
    std::pair<int, Json> send(const QByteArray& method, const QString& path, const Json& body,
                              const std::string& bearer)
    {
        QNetworkRequest request(
            QUrl(business.server.address().toString() + QStringLiteral("/api/v1/") + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("Authorization", QByteArray("Bearer ") + bearer.c_str());
        if (const auto& activation = business.server.business().activation)
            request.setRawHeader("X-Activation-Epoch",
                                 QByteArray::number((*activation)["epoch"].get<int>()));
        QNetworkReply* reply = http.sendCustomRequest(
            request, method,
            body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()));
        processEventsUntil([reply] { return reply->isFinished(); });
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = reply->readAll();
        return {status,
                bytes.isEmpty() ? Json() : Json::parse(bytes.toStdString(), nullptr, false)};
    }
};

} // namespace pos::test
