// The back-office kit on the real services against the fake business server: a till paired with
// it, a manager signed in, a list of rows at "kit/rows" the test can change, hold and fault, and
// a window to show the kit's views in.
#pragma once

#include "pos_app/state/detached_task.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/screen_fixture.h"
#include "tests/support/fake_back_office.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <memory>

namespace pos::test {

// The outcome of a task the test started and drives through the event loop.
template <class T>
struct Pending {
    std::optional<T> value;
    bool done = false;
};

template <class T>
std::shared_ptr<Pending<T>> started(QCoro::Task<T> task)
{
    auto pending = std::make_shared<Pending<T>>();
    app::startDetached(
        [](QCoro::Task<T> running, std::shared_ptr<Pending<T>> into) -> QCoro::Task<> {
            into->value = co_await std::move(running);
            into->done = true;
        }(std::move(task), pending));
    QCoreApplication::processEvents();
    return pending;
}

class KitTest : public StateTest {
protected:
    KitTest()
    {
        server.on("GET", QStringLiteral("kit/rows"), [this](const RecordedRequest&) {
            FakeAnswer answer = FakeAnswer::json(200, {{"data", rows}});
            if (holdAnswers)
                answer.held();
            return answer;
        });
    }
    ~KitTest() override
    {
        while (QDialog* dialog = topDialog())
            delete dialog;
    }
    // Before any fixture's members go: a screen's load still on its way must not reach the
    // routes of a fake that is already gone.
    void TearDown() override { server.stopAnswering(); }

    // Paired, so the back-office client knows the server, and a manager signed in.
    void signIn()
    {
        pair(false);
        backOffice.addManager("bo@corner.test", "secret-1");
        const std::string token = backOffice.issueToken(0);
        providers.notifier(app::managerSessionProvider)
            .adopt("corner", token,
                   {"user-1", "Manager user-1", "bo@corner.test", {std::string("manager")}});
    }
    bool signedIn() { return providers.read(app::managerSessionProvider).has_value(); }

    template <class W>
    W* show(W* view)
    {
        window.hold(view);
        QCoreApplication::processEvents();
        return view;
    }
    bool waitFor(const std::function<bool()>& done)
    {
        processEventsUntil(done);
        QCoreApplication::processEvents();
        return done();
    }
    // As the program runs in Arabic until the guard goes: the application and the window right
    // to left, so the dialogs opened meanwhile are too.
    [[nodiscard]] auto rightToLeft()
    {
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        window.window().setLayoutDirection(Qt::RightToLeft);
        return qScopeGuard([this] {
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
            window.window().setLayoutDirection(Qt::LeftToRight);
        });
    }
    // Takes the views shown away, for the next case.
    void clearWindow()
    {
        for (QWidget* shown : window.window().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete shown;
        QCoreApplication::processEvents();
    }
    // A few turns of the event loop, and the widgets let go meanwhile deleted.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    qsizetype rowRequests() const { return server.requestsTo(QStringLiteral("kit/rows")).size(); }
    QString snack() { return app::SnackBar::of(&window.window())->message(); }

    // The open dialog that no other open dialog was opened from.
    static QDialog* topDialog()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            const auto opened = dialog->findChildren<QDialog*>();
            if (std::ranges::none_of(opened, [](const QWidget* d) { return d->isVisible(); }))
                return dialog;
        }
        return nullptr;
    }
    template <class W = QWidget>
    static W* inDialog(const QString& name)
    {
        QDialog* dialog = topDialog();
        return dialog ? dialog->findChild<W*>(name) : nullptr;
    }
    static void press(const QString& name)
    {
        auto* button = inDialog<QAbstractButton>(name);
        ASSERT_TRUE(button) << name.toStdString();
        button->click();
        QCoreApplication::processEvents();
    }
    static void typeInto(const QString& name, const QString& text)
    {
        auto* field = inDialog<QLineEdit>(name);
        ASSERT_TRUE(field) << name.toStdString();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    EnglishLocale locale;
    app::AppLocalizations l = english();
    FakeBackOffice backOffice{server};
    Json rows = Json::array({{{"id", "r1"}, {"name", "Ibuprofen"}}});
    bool holdAnswers = false;
    ScreenWindow window{{900, 700}};
};

} // namespace pos::test
