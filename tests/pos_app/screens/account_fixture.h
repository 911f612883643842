// The account and set-up screens on the real services against the fake business server's
// account endpoints: a shown window to hold one screen, fields typed into by their object names.
#pragma once

#include "pos_app/state/account_providers.h"
#include "pos_app/state/api_providers.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/screen_fixture.h"
#include "tests/support/fake_accounts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace pos::test {

class AccountScreenTest : public StateTest {
protected:
    AccountScreenTest()
    {
        providers.overrideWith(app::apiBaseUrlProvider,
                               app::Provider<QUrl>([this](app::Ref) { return server.address(); }));
    }

    template <class W>
    W* show(W* screen)
    {
        window.hold(screen);
        QCoreApplication::processEvents();
        return screen;
    }
    QLineEdit* edit(const QString& key)
    {
        auto* field = window.find<QLineEdit>(key);
        EXPECT_TRUE(field) << key.toStdString();
        return field;
    }
    // Replaces the text by typing it, as a person does.
    void type(const QString& key, const QString& text)
    {
        QLineEdit* field = edit(key);
        if (!field)
            return;
        field->setFocus();
        field->selectAll();
        if (field->hasSelectedText())
            QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    void tick(const QString& key, bool on)
    {
        auto* box = window.find<QCheckBox>(key);
        ASSERT_TRUE(box) << key.toStdString();
        box->setChecked(on);
    }
    // The message shown under a form field, none when it passed.
    std::optional<QString> fieldError(const QString& key)
    {
        return window.text(key + QStringLiteral("-error"));
    }
    bool waitFor(const std::function<bool()>& done)
    {
        processEventsUntil(done);
        QCoreApplication::processEvents();
        return done();
    }
    bool waitShown(const QString& key)
    {
        return waitFor([&] { return window.shown(key); });
    }
    qsizetype requestsTo(const char* path) const
    {
        return server.requestsTo(QString::fromLatin1(path)).size();
    }
    Json lastBodyTo(const char* path) const
    {
        return server.requestsTo(QString::fromLatin1(path)).back().jsonBody();
    }
    const app::AccountFlow& flow() { return *providers.read(app::accountFlowProvider); }
    const std::optional<app::ManagerSession>& managerSession()
    {
        return providers.read(app::managerSessionProvider);
    }
    const std::optional<app::StaffSession>& staffSession()
    {
        return providers.read(app::staffSessionProvider);
    }
    QString location() { return providers.read(app::routerProvider)->location(); }
    // A refusal of the input naming `field`, as the server sends it.
    static FakeAnswer refusal(const std::string& field)
    {
        return FakeAnswer::json(
            422, {{"code", "validation_failed"}, {"errors", {{field, {"Not accepted."}}}}});
    }

    EnglishLocale locale;
    app::AppLocalizations l = english();
    FakeBackOffice backOffice{server};
    FakeAccounts accounts{server, backOffice};
    ScreenWindow window{{900, 1000}};
};

} // namespace pos::test
