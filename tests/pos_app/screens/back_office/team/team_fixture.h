// The team, stores and devices screens on the real services against the fake back office on
// loopback: a manager of any roles signed in as "user-1", the team, the locations and the
// devices held by the fakes, and the writes held back while the test says so.
#pragma once

#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/module_fixture.h"
#include "tests/support/fake_devices.h"

#include <QMenu>
#include <QToolButton>

#include <string>
#include <vector>

namespace pos::test {

class TeamTest : public ModuleTest {
protected:
    // A new back-office session of user-1 with `roles`.
    void signInAs(std::vector<std::string> roles)
    {
        providers.notifier(app::managerSessionProvider)
            .adopt("corner", backOffice.issueToken(0),
                   {"user-1", "Ann Lee", "bo@corner.test", std::move(roles)});
        QCoreApplication::processEvents();
    }

    static Json member(const std::string& id, const std::string& name, const std::string& role,
                       Json extra = Json::object())
    {
        Json row = {{"id", id},
                    {"name", name},
                    {"email", id + "@corner.test"},
                    {"role", role},
                    {"status", "active"}};
        for (auto& [key, value] : extra.items())
            row[key] = value;
        return row;
    }

    // Two open stores, one of them without a type, a closed one and a warehouse.
    void seedLocations()
    {
        catalogue.locations = {
            {{"id", "A"}, {"name", "Main Street"}, {"type", "store"}, {"is_active", true}},
            {{"id", "B"}, {"name", "Harbour Road"}},
            {{"id", "old"}, {"name", "Old Town"}, {"type", "store"}, {"is_active", false}},
            {{"id", "wh"}, {"name", "Warehouse"}, {"type", "warehouse"}},
        };
    }

    // The shown loader, or null.
    app::ManagerLoaderBase* shownLoader()
    {
        for (auto* loader : window.window().findChildren<app::ManagerLoaderBase*>())
            if (loader->isVisibleTo(&window.window()))
                return loader;
        return nullptr;
    }
    // The shown loader's content, after GET `path` was asked for at least `reads` times.
    bool loaded(const QString& path, qsizetype reads = 1)
    {
        const bool done = waitFor([&] {
            auto* loader = shownLoader();
            return count("GET", path) >= reads && loader &&
                loader->shown() == app::ManagerLoaderBase::Shown::content;
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done;
    }
    bool problemShown()
    {
        return waitFor([&] {
            auto* loader = shownLoader();
            return loader && loader->shown() == app::ManagerLoaderBase::Shown::problem;
        });
    }

    // The keys of the entries of a member's menu; none when the row has no menu.
    std::optional<QStringList> menuOf(const std::string& id)
    {
        auto* button =
            shownOne<QToolButton>(QStringLiteral("member-menu-") + QString::fromStdString(id));
        if (!button)
            return std::nullopt;
        QStringList keys;
        for (QAction* action : button->menu()->actions())
            keys << action->objectName();
        return keys;
    }
    // Chooses the menu entry `key` of the member `id`, once the list is no longer held by the
    // write before.
    void choose(const std::string& id, const QString& key)
    {
        const QString menu = QStringLiteral("member-menu-") + QString::fromStdString(id);
        ASSERT_TRUE(waitFor([&] {
            auto* shown = shownOne<QToolButton>(menu);
            return shown && shown->isEnabled();
        })) << id;
        auto* button = shownOne<QToolButton>(menu);
        auto* action = button->menu()->findChild<QAction*>(key);
        ASSERT_TRUE(action) << key.toStdString();
        action->trigger();
        QCoreApplication::processEvents();
    }
    bool dialogOpen(const QString& name)
    {
        return waitFor([&] { return topDialog() && topDialog()->objectName() == name; });
    }
    // From now on the answers to `method` `apiPath` wait until releaseHeld().
    void holdFrom(const QByteArray& method, const QString& apiPath)
    {
        server.on(method, apiPath,
                  [route = server.route(method, apiPath)](const RecordedRequest& request) {
                      FakeAnswer answer = route(request);
                      answer.held();
                      return answer;
                  });
    }
    // The bodies of the `method` requests to `apiPath`, in order.
    std::vector<Json> sent(const QByteArray& method, const QString& apiPath) const
    {
        std::vector<Json> bodies;
        for (const RecordedRequest& request : server.requestsTo(apiPath))
            if (request.method == method)
                bodies.push_back(request.body.isEmpty() ? Json() : request.jsonBody());
        return bodies;
    }

    FakeDevices devices{server, backOffice};
};

} // namespace pos::test
