// The demo business server of `make fake-server`, started as the program a person starts: it
// serves on loopback, and every demo person signs in to the one demo business, with the
// second factor its guide gives. Each part of the
// demo seeds its own data into the same business, so a part seeded twice shows here first, as an
// e-mail that names several businesses.
#include "tests/runner/x_display.h"
#include "tests/support/demo_business.h"
#include "tests/support/hang_limit.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QUrl>

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace pos::test {
namespace {

using Json = nlohmann::json;

class DemoServerProgram : public testing::Test {
protected:
    ~DemoServerProgram() override
    {
        m_program.kill();
        m_program.waitForFinished();
    }

    // Starts the program and reads its guide up to the address it serves at.
    // With `withTill`, as `make demo` starts it beside the till.
    QUrl start(bool withTill = false)
    {
        if (withTill) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("ROVALEN_DEMO_TILL"), QStringLiteral("1"));
            m_program.setProcessEnvironment(environment);
        }
        m_program.start(QStringLiteral(POS_FAKE_SERVER), {});
        EXPECT_TRUE(m_program.waitForStarted());
        const QRegularExpression served(QStringLiteral("at (http://\\S+)"));
        QUrl address;
        eventually(
            [&] {
                m_guide += QString::fromUtf8(m_program.readAllStandardOutput());
                const auto found = served.match(m_guide);
                if (found.hasMatch())
                    address = QUrl(found.captured(1));
                return address.isValid() || m_program.state() == QProcess::NotRunning;
            },
            hangLimitMs(60'000) / 1000);
        return address;
    }

    // Reads the guide on until it ends with `last`; then stops the program.
    void readGuideTo(const QString& last)
    {
        eventually([&] {
            m_guide += QString::fromUtf8(m_program.readAllStandardOutput());
            return m_guide.trimmed().endsWith(last);
        });
        m_program.kill();
        m_program.waitForFinished();
    }

    // The second factor the guide gives for the e-mail, if any.
    std::optional<std::string> codeOf(const std::string& email)
    {
        m_guide += QString::fromUtf8(m_program.readAllStandardOutput());
        const QRegularExpression named(
            QStringLiteral("%1 signs in .* two-factor code (\\d+)")
                .arg(QRegularExpression::escape(QString::fromStdString(email))));
        const auto found = named.match(m_guide);
        if (!found.hasMatch())
            return std::nullopt;
        return found.captured(1).toStdString();
    }

    // The sign-in's status and answer for the demo password and the code, when given.
    std::pair<int, Json> signIn(const QUrl& server, const std::string& email,
                                const std::optional<std::string>& code)
    {
        QUrl url = server;
        url.setPath(url.path() + QStringLiteral("/api/v1/app/sign-in"));
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("Accept", "application/json");
        Json body = {{"email", email}, {"password", demoPassword}, {"device_name", "Till"}};
        if (code)
            body["code"] = *code;
        std::unique_ptr<QNetworkReply> reply(
            m_http.post(request, QByteArray::fromStdString(body.dump())));
        eventually([&] { return reply->isFinished(); });
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return {status, Json::parse(reply->readAll().toStdString(), nullptr, false)};
    }

    QString m_guide;

private:
    QProcess m_program;
    QNetworkAccessManager m_http;
};

TEST_F(DemoServerProgram, ServesTheDemoBusinessToEachOfItsPeople)
{
    const QUrl server = start();
    ASSERT_TRUE(server.isValid()) << "no address in its guide:\n" << m_guide.toStdString();
    EXPECT_TRUE(m_guide.contains(QStringLiteral("Corner Pharmacy")));
    // Each person's rights are in the guide, the stock clerk's too.
    EXPECT_GE(m_guide.count(QStringLiteral("may: ")), qsizetype(demoPeople().size() + 1));
    // Each under the role's name the team shows.
    EXPECT_TRUE(m_guide.contains(QStringLiteral("Noor Saleh  Stock clerk")));
    for (const DemoPerson& person : demoPeople())
        EXPECT_TRUE(m_guide.contains(QString::fromStdString(teamRoleName(person.role))))
            << person.role;
    EXPECT_FALSE(m_guide.contains(QStringLiteral("stock_clerk")));
    for (const DemoPerson& person : demoPeople()) {
        SCOPED_TRACE(person.email);
        const auto [status, answer] = signIn(server, person.email, codeOf(person.email));
        ASSERT_EQ(status, 200) << answer.dump();
        ASSERT_TRUE(answer.contains("data")) << answer.dump();
        EXPECT_FALSE(answer["data"].contains("choose_business")) << answer.dump();
    }
}

// How to stop it comes last, once the whole guide is read: by hand with Ctrl+C, beside the till
// by closing the till.
TEST_F(DemoServerProgram, EndsItsGuideWithHowItStops)
{
    for (const bool withTill : {false, true}) {
        SCOPED_TRACE(withTill);
        m_guide.clear();
        ASSERT_TRUE(start(withTill).isValid());
        const QString last = withTill ? QStringLiteral("Closing the till stops this server.")
                                      : QStringLiteral("Stop with Ctrl+C");
        readGuideTo(last);
        EXPECT_TRUE(m_guide.trimmed().endsWith(last));
        EXPECT_EQ(m_guide.count(QStringLiteral("Ctrl+C")), withTill ? 0 : 1);
    }
}

} // namespace
} // namespace pos::test
