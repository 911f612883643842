// The screen tests' seeded till (real services over an encrypted file, the fake business server,
// a signed-in cashier, a shown window) for benchmarks that drive screens as a cashier does.
#pragma once

#include "pos_app/state/staff_session.h"
#include "tests/support/till_fixture.h"

#include <QAbstractButton>

#include <stdexcept>
#include <string>

namespace pos::bench {

// Made outside a test run.
class BenchTill : public pos::test::TillTest {
public:
    using TillTest::db;
    using TillTest::findOrNull;
    using TillTest::providers;
    using TillTest::waitFor;
    using TillTest::window;

    BenchTill()
    {
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{.userId = pos::test::till::cashierId,
                                        .name = "Grace Wanjiru",
                                        .role = "cashier",
                                        .token = std::nullopt});
    }
    void TestBody() override {}

    // Waits, with the event loop running, for the widget of that name in the top dialog.
    QWidget* await(const char* objectName)
    {
        const QString name = QString::fromLatin1(objectName);
        QWidget* found = nullptr;
        waitFor([&] { return (found = findOrNull(name)) != nullptr; });
        if (!found)
            throw std::runtime_error(std::string("never shown: ") + objectName);
        return found;
    }
    void click(QWidget* widget) { qobject_cast<QAbstractButton*>(widget)->click(); }
};

} // namespace pos::bench
