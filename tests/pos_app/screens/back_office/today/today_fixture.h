// The back-office home and the today report against the fake business server: a manager of any
// roles signed in, the shell's module list handed to the screens, today's report held in the
// test, and a pending-orders answer of the test's own.
#pragma once

#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"

#include <QResizeEvent>

#include <string>
#include <vector>

namespace pos::test {

class TodayTest : public KitTest {
protected:
    TodayTest()
    {
        app::installScreenParts(providers);
        server.on("GET", QStringLiteral("online-orders/pending"), [this](const RecordedRequest&) {
            return FakeAnswer::json(200, {{"data", {{"pending", pendingOrders}}}});
        });
        // The report as the back office serves it, held back while the test says so.
        server.on("GET", QStringLiteral("reports/today"), [this](const RecordedRequest&) {
            FakeAnswer answer = FakeAnswer::json(200, {{"data", backOffice.today}});
            if (holdToday)
                answer.held();
            return answer;
        });
    }

    // Paired, and a manager of `roles` signed in.
    void signInAs(std::vector<std::string> roles)
    {
        pair(false);
        backOffice.addManager("ann@corner.test", "secret-1");
        adoptRoles(std::move(roles));
    }
    // A new back-office session of the same manager with `roles`.
    void adoptRoles(std::vector<std::string> roles)
    {
        providers.notifier(app::managerSessionProvider)
            .adopt("corner", backOffice.issueToken(0),
                   {"user-1", "Ann Lee", "ann@corner.test", std::move(roles)});
        QCoreApplication::processEvents();
    }
    // The sync status is the test's from now on; before the till is paired.
    void holdSyncStatus()
    {
        providers.overrideWith(app::syncControllerProvider,
                               app::NotifierProvider<app::SyncController>(
                                   [] { return std::make_unique<StillSyncController>(); }));
    }

    static Json totals(std::int64_t sales, std::int64_t net, std::int64_t returns = 0,
                       std::int64_t returnsCount = 0)
    {
        return {{"sales", sales},
                {"returns", returns},
                {"returns_count", returnsCount},
                {"net", net},
                {"average_sale", sales > 0 ? Json(net / sales) : Json()},
                {"total", net + returns}};
    }
    void setDays(const Json& today, const Json& yesterday)
    {
        backOffice.today["today"] = today;
        backOffice.today["yesterday"] = yesterday;
    }
    // `count` best sellers named "P1" ... with the revenues given, last one repeated.
    static Json sellers(const std::vector<std::int64_t>& revenues, const char* quantity = "1.000")
    {
        Json rows = Json::array();
        for (std::size_t i = 0; i < revenues.size(); ++i)
            rows.push_back({{"name", "P" + std::to_string(i + 1)},
                            {"quantity", quantity},
                            {"revenue", revenues[i]}});
        return rows;
    }

    qsizetype todayRequests() const
    {
        return server.requestsTo(QStringLiteral("reports/today")).size();
    }
    bool signedOutAtServer() const
    {
        for (const RecordedRequest& request : server.requestsTo(QStringLiteral("auth/token")))
            if (request.method == "DELETE")
                return true;
        return false;
    }
    qsizetype pendingRequests() const
    {
        return server.requestsTo(QStringLiteral("online-orders/pending")).size();
    }
    // The page rebuilds on every change it follows and deletes the old page later: these look only
    // at what is shown.
    template <class W = QWidget>
    W* shownWidget(const QString& name)
    {
        for (W* widget : window.window().findChildren<W*>(name))
            if (widget->isVisibleTo(&window.window()))
                return widget;
        return nullptr;
    }
    bool isShown(const QString& name) { return shownWidget(name) != nullptr; }
    void tap(const QString& name)
    {
        auto* button = shownWidget<QAbstractButton>(name);
        ASSERT_TRUE(button && button->isEnabled()) << name.toStdString();
        button->click();
        QCoreApplication::processEvents();
    }

    // The texts of the ThemedTexts of `name` (itself, then those under it), in order, the empty
    // ones left out.
    QStringList textsUnder(const QString& name)
    {
        QStringList texts;
        QWidget* holder = shownWidget(name);
        if (!holder)
            return texts;
        QList<app::ThemedText*> shown = holder->findChildren<app::ThemedText*>();
        if (auto* itself = qobject_cast<app::ThemedText*>(holder))
            shown.prepend(itself);
        for (const auto* text : shown)
            if (!text->text().isEmpty())
                texts << text->text();
        return texts;
    }
    void resizeTo(int width, int height = 700)
    {
        window.window().resize(width, height);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    int pendingOrders = 3;
    bool holdToday = false;
};

} // namespace pos::test
