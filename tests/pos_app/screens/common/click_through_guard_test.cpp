// The second click of a double click against what the first made appear: a button shown or
// given back in its place, the later presses of a burst, and a question whose barrier would
// dismiss it; presses on what stood there all along, presses elsewhere and presses after the
// pointer rested for the interval go through.
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/common/click_through_guard.h"
#include "pos_app/screens/common/dialog_barrier.h"
#include "pos_app/state/detached_task.h"
#include "tests/pos_app/screens/screen_fixture.h"
#include "tests/pos_app/screens/timed_click.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace pos::app {
namespace {

// Drives the click guard with presses that carry made-up timestamps, so no test waits for real
// time to pass. The fixture installs the guard, shows a window with one button and sets the
// double-click interval to 400 ms. A test takes a fresh start time, makes a first click, changes
// what lies under the pointer and then clicks again at a chosen offset. What it checks is whether
// the later click reached its target. The clock is shared by the cases of a test, so their times
// must keep growing.
class ClickThroughGuardTest : public ::testing::Test {
protected:
    ClickThroughGuardTest()
    {
        ClickThroughGuard::install();
        window.resize(400, 300);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(old);
        window.show();
        QApplication::processEvents();
        // The offsets in the tests are chosen around this value: 60 ms falls inside the interval,
        // 450 ms outside it.
        QApplication::setDoubleClickInterval(400);
    }
    // The interval belongs to the whole application, so the earlier value is put back for the
    // tests that run afterwards.
    ~ClickThroughGuardTest() override { QApplication::setDoubleClickInterval(interval); }

    static void click(QWidget* target, quint64 time) { test::clickAt(target, time); }
    // The start of the next case, far from the presses before.
    quint64 later() { return m_time += 10'000; }

    test::EnglishLocale locale;
    // Read by the member initializer, which runs before the constructor body overwrites the
    // setting.
    int interval = QApplication::doubleClickInterval();
    QWidget window;
    // Adding it to the window's layout makes the window its parent, which deletes it.
    QPushButton* old = new QPushButton(QStringLiteral("Accept"));
    quint64 m_time = 1'000'000;
};

TEST_F(ClickThroughGuardTest, WhatAppearsOrComesBackUnderTheSecondClickIgnoresItForTheInterval)
{
    enum class Next { inItsPlace, elsewhere, itselfGivenBack };
    struct Case {
        const char* name;
        Next next;
        int secondAfter;
        bool pressed;
    };
    const Case cases[] = {
        {"the next step's button in its place, 60 ms later", Next::inItsPlace, 60, false},
        {"the same button given back, 60 ms later", Next::itselfGivenBack, 60, false},
        {"the next step's button, after the interval", Next::inItsPlace, 450, true},
        {"a button shown elsewhere, 60 ms later", Next::elsewhere, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton* next = old;
        int presses = 0;
        const quint64 first = later();
        click(old, first);
        if (c.next == Next::itselfGivenBack) {
            // Going off and on again leaves the button where it was, yet the guard must treat it
            // as newly offered.
            old->setEnabled(false);
            old->setEnabled(true);
        } else {
            // Given the window as parent but no place in the layout, it can take exactly the old
            // button's rectangle; raised, it then covers that button.
            next = new QPushButton(QStringLiteral("Start preparing"), &window);
            if (c.next == Next::inItsPlace)
                next->setGeometry(old->geometry());
            else
                window.layout()->addWidget(next);
            next->show();
            next->raise();
        }
        // Connected only after the first click, so that click is not counted even when the target
        // is the old button itself.
        const auto counted = QObject::connect(next, &QPushButton::clicked, [&] { ++presses; });
        click(next, first + c.secondAfter);
        EXPECT_EQ(presses, c.pressed ? 1 : 0);
        // The old button lives on through the cases; a connection left behind would still refer to
        // this iteration's counter.
        QObject::disconnect(counted);
        if (next != old)
            delete next;
    }
}

TEST_F(ClickThroughGuardTest,
       PressesInARowOnWhatAppearedAreIgnoredUntilThePointerRestsForTheInterval)
{
    struct Case {
        const char* name;
        std::vector<int> after; // the later presses, in ms after the first
        // The pause runs from the release, not the press: held for 500 ms, the first press ends at
        // +500, so one at +600 comes only 100 ms later and is ignored.
        int heldFor;            // how long each press holds the button down
        // An ignored press starts the wait anew. With {250, 500}, the second is past 400 ms from
        // the first click but only 245 ms after the last release, so it is ignored too. With {100,
        // 250, 700}, the last comes 445 ms after the release at 255 and goes through.
        int pressed;            // how many of them press the next step's button
    };
    const Case cases[] = {
        {"three presses 100 ms apart", {100, 200}, 5, 0},
        {"three presses 250 ms apart", {250, 500}, 5, 0},
        {"three presses 400 ms apart", {400, 800}, 5, 0},
        {"five presses 100 ms apart", {100, 200, 300, 400}, 5, 0},
        {"five presses 250 ms apart", {250, 500, 750, 1000}, 5, 0},
        {"five presses 400 ms apart", {400, 800, 1200, 1600}, 5, 0},
        {"presses at +100, +250 and +400 ms", {100, 250, 400}, 5, 0},
        {"a long press, then one 100 ms after its release", {600}, 500, 0},
        {"a press once the pointer rested for the interval", {100, 250, 700}, 5, 1},
        {"presses 450 ms apart, each after a rest", {450, 900}, 5, 2},
    };
    const QPoint spot = test::middleOf(old);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const quint64 first = later();
        // Aimed at a point of the window rather than at a button, so the same spot meets the old
        // button first and the new one afterwards.
        test::clickAtPoint(&window, first, spot, c.heldFor);
        QPushButton next(QStringLiteral("Start preparing"), &window);
        next.setGeometry(old->geometry());
        next.show();
        next.raise();
        int presses = 0;
        QObject::connect(&next, &QPushButton::clicked, [&] { ++presses; });
        for (const int after : c.after)
            test::clickAtPoint(&window, first + after, spot, c.heldFor);
        EXPECT_EQ(presses, c.pressed);
    }
}

TEST_F(ClickThroughGuardTest, ADoubleClickOnWhatStoodThereAllAlongGoesThrough)
{
    int presses = 0;
    QObject::connect(old, &QPushButton::clicked, [&] { ++presses; });
    const quint64 first = later();
    click(old, first);
    // Only 60 ms apart, yet both count, because the button was neither shown nor enabled again in
    // between.
    click(old, first + 60);
    EXPECT_EQ(presses, 2);
}

TEST_F(ClickThroughGuardTest, AQuestionOpenedByTheFirstClickIsNotDismissedByTheSecond)
{
    // An empty optional means no answer yet, which keeps an open question apart from one answered
    // with false. Sharing it lets the coroutine and the test both hold the result.
    auto answer = std::make_shared<std::optional<bool>>();
    const quint64 first = later();
    click(old, first);
    // The window and the result are passed as parameters, not captured: a coroutine keeps its
    // parameters in its own frame, while captures would go with the temporary lambda.
    startDetached([](QWidget* owner, std::shared_ptr<std::optional<bool>> into) -> QCoro::Task<> {
        *into = co_await confirmDialog(owner, QStringLiteral("Cancel the order?"),
                                       {QStringLiteral("Cancel order"), QStringLiteral("Keep it")});
    }(&window, answer));
    QApplication::processEvents();
    auto* barrier = window.findChild<DialogBarrier*>();
    ASSERT_TRUE(barrier);
    test::clickAtPoint(&window, first + 80, test::middleOf(old));
    QApplication::processEvents();
    EXPECT_FALSE(answer->has_value()) << "the question is still up";
    // By now the pointer has rested for about 800 ms, twice the interval, so this press on the
    // barrier counts.
    click(barrier, first + 900);
    // The answer may need several turns of the event loop to arrive; the limit makes a missing one
    // fail the comparison below instead of hanging.
    for (int turn = 0; turn < 5 && !answer->has_value(); ++turn)
        QApplication::processEvents();
    EXPECT_EQ(*answer, std::optional(false)) << "a press outside later dismisses it";
}

} // namespace
} // namespace pos::app
