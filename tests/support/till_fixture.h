// The till the screen tests drive: real services over an encrypted database file, paired with the
// fake business server, a seeded catalogue and staff, an open shift, and a shown window to open
// dialogs over; widgets are found, typed into and pressed by their object names.
#pragma once

#include "pos_app/state/pos_services.h"
#include "pos_app/state/providers.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/fake_business_server.h"
#include "tests/support/hang_limit.h"
#include "tests/support/seeded_till.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <string>

namespace pos::test {

namespace till {
inline constexpr const char* secondCashierId = "u-cashier-2";
inline constexpr const char* cashierPin = "1234";
inline constexpr const char* managerPin = "9999";
inline constexpr const char* secondCashierPin = "5555";
inline constexpr const char* bandage = "v-bandage"; // a category's item at 0 in stock
inline constexpr const char* candle = "v-candle";   // an item without a stock row
inline constexpr const char* riceBagBarcode = "6001234500017";
} // namespace till

class TillTest : public ::testing::Test {
protected:
    TillTest();
    ~TillTest() override;

    app::PosServices& services();
    app::AppDatabase& db() { return services().database(); }
    FakeBusiness& business() { return server.business(); }

    // "en", "ar" (right to left) or "fr" ("," as the decimal sign of typed money).
    void useLanguage(const QString& code);

    // The visible widget of that object name in any window, the newest window first; fails the
    // test when there is none.
    template <class T = QWidget>
    T* find(const QString& objectName)
    {
        T* found = findOrNull<T>(objectName);
        EXPECT_NE(found, nullptr) << "no widget " << objectName.toStdString();
        return found;
    }
    template <class T = QWidget>
    T* findOrNull(const QString& objectName)
    {
        for (QWidget* top : windowsTopFirst()) {
            if (top->objectName() == objectName)
                if (auto* self = qobject_cast<T*>(top))
                    return self;
            for (T* child : top->findChildren<T*>(objectName)) {
                if (child->isVisibleTo(top))
                    return child;
            }
        }
        return nullptr;
    }
    // The visible windows: the modal dialog on top first, the till's window next.
    QList<QWidget*> windowsTopFirst();
    // Replaces the field's text by typing, key by key, as a person does.
    void typeInto(const QString& objectName, const QString& text);
    // Clicks the widget, as a tap does.
    void press(const QString& objectName);
    // Enter in the focused widget of the top dialog.
    void pressEnter();
    // Waits for the approval dialog on top to ask for `staffId`'s PIN: presses their row, unless
    // they are the only one who may approve and so chosen already.
    void chooseApprover(const char* staffId);
    // The open dialog on top, or none.
    QDialog* topDialog();
    // Runs the event loop until `done` holds (the database and the fake server answer on it).
    // A guard, not a wait: a condition that never comes fails the test instead of hanging it.
    bool waitFor(const std::function<bool()>& done)
    {
        QTimer guard;
        guard.setSingleShot(true);
        guard.start(std::chrono::milliseconds(hangLimitMs(30000)));
        processEventsUntil([&] { return done() || !guard.isActive(); });
        return done();
    }
    // The sync runs the server has seen, each starting with a push or a pull.
    int syncRuns() const;

    FakeClocks clocks;
    FakeBusinessServer server;
    DatabaseFolder folder;
    QTemporaryDir logFolder;
    std::unique_ptr<app::Providers> container = std::make_unique<app::Providers>();
    app::Providers& providers = *container;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

private:
    void seed();
    int m_opened = 0;
    int m_closed = 0;
};

} // namespace pos::test
