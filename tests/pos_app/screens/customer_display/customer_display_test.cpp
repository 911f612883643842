// The customer display as a real second top-level window of the process: opening, placing,
// feeding, failing, and what the customer sees.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/platform/customer_display_window.h"
#include "pos_app/platform/secondary_windows.h"
#include "pos_app/screens/customer_display/customer_display_screen.h"
#include "pos_app/theme/branding.h"
#include "pos_core/customer_display_cart.h"
#include "pos_core/decimal.h"
#include "pos_hardware/hardware_exception.h"
#include "tests/support/await_task.h"

#include <QApplication>
#include <QLabel>
#include <QFuture>
#include <QPromise>
#include <QScrollArea>

#include <qcoro/qcorofuture.h>

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::ChannelValue;
using app::CustomerDisplayApp;
using app::DesktopWindow;
using app::MethodChannelException;
using app::MethodChannels;
using app::MethodFailure;
using app::SecondaryWindow;
using app::SecondaryWindows;
using app::WindowCustomerDisplay;

// The total is in hundredths and is taken as given, not worked out from the quantity.
core::CustomerDisplayLine line(const char* name, const char* quantity, std::int64_t total)
{
    return {name, core::Decimal::parse(quantity), total};
}

// A process with a runner that places the display window, and a display window whose code starts
// answering only after a few pings, as a freshly made window does.
class CustomerDisplayTest : public testing::Test {
protected:
    CustomerDisplayTest()
    {
        // Plays the runner's side of the window channel. Each accepted call is recorded as the
        // method, a colon and the argument as JSON, which is why a title shows up in quotes in
        // m_placements.
        m_channels.setHandler(DesktopWindow::channelName,
                              [this](const QString& method,
                                     const ChannelValue& argument) -> QCoro::Task<ChannelValue> {
                                  // Thrown before anything is recorded or shown, so a failed
                                  // placement leaves m_placements empty and the window hidden.
                                  if (m_runnerFails)
                                      throw MethodChannelException(MethodFailure::error, "gone");
                                  m_placements.append(method + ":" +
                                                      QString::fromStdString(argument.dump()));
                                  // The first window made has the number 1. The tests see the
                                  // display become visible through this call, so a show that
                                  // skipped the runner would leave it hidden.
                                  m_windows.find(1)->widget().show();
                                  co_return ChannelValue("same_monitor");
                              });
    }

    // Counts the pauses between pings; the window's code starts at the `startAfter`th pause.
    QCoro::Task<> pause(std::chrono::milliseconds time)
    {
        // No time really passes: the length asked for is checked and the pause ends at once, so
        // even the 99 pauses of a window that never answers cost nothing.
        EXPECT_EQ(time, std::chrono::milliseconds(100));
        // With the default of 3 the third pause starts the window's code, and the ping after it is
        // the first to be answered. The count begins at 1, so a start of -1 is never reached.
        if (++m_pauses == m_startAfter)
            app::runCustomerDisplayIfAsked(*m_created);
        co_return;
    }

    // Null until the window is made and, after that, until a pause has started its code, so use it
    // only after a show that succeeded.
    CustomerDisplayApp* displayApp() const
    {
        return m_created ? m_created->widget().findChild<CustomerDisplayApp*>() : nullptr;
    }

    void showCart(std::vector<core::CustomerDisplayLine> lines, std::int64_t total)
    {
        show(m_display.showCart({std::move(lines), total}));
    }

    // Turns a hardware failure into a test failure that carries the display's own log, which tells
    // more than the exception's type would.
    void show(QCoro::Task<>&& task)
    {
        try {
            awaitTask(std::move(task));
        } catch (const hw::HardwareException&) {
            ADD_FAILURE() << m_log.join('\n').toStdString();
        }
    }

    // Passes only on an offline failure. The failure added after the wait covers a show that
    // wrongly succeeds; an exception of another type is left to end the test.
    void expectOfflineAtOnce(QCoro::Task<>&& show)
    {
        try {
            awaitTask(std::move(show));
            ADD_FAILURE() << "the show succeeded";
        } catch (const hw::HardwareException& error) {
            EXPECT_EQ(error.failure(), hw::HardwareFailure::offline);
        }
    }

    // The order of these members matters: the windows are built on the channels and the display on
    // both, so each must be declared after what it uses and is destroyed before it.
    MethodChannels m_channels;
    SecondaryWindows m_windows{m_channels, [this](SecondaryWindow& window) {
                                   m_created = &window;
                                   m_createdVisible = window.widget().isVisible();
                               }};
    int m_pauses = 0;
    int m_startAfter = 3;
    bool m_runnerFails = false;
    // Starts as true so that a start callback that never ran cannot pass for a window made hidden.
    bool m_createdVisible = true;
    SecondaryWindow* m_created = nullptr;
    QStringList m_placements;
    // The pause and the log are handed in as functions, which lets the fixture count the pings'
    // pauses and decide when the window begins to answer.
    WindowCustomerDisplay m_display{
        "Customer display", DesktopWindow(m_channels), m_windows,
        [this](std::chrono::milliseconds time) { return pause(time); },
        [this](std::string_view line) { m_log.append(QString::fromUtf8(line)); }};
    QStringList m_log;
};

// Follows one opening through its steps: the window is made hidden, pinged until its code answers,
// placed by the runner and only then sent the cart.
TEST_F(CustomerDisplayTest, FirstShowOpensHiddenPingsPlacesAndShowsTheCart)
{
    showCart({line("Tea", "1.000", 250)}, 250);

    ASSERT_NE(m_created, nullptr);
    EXPECT_EQ(m_created->argument(), R"({"role":"customer_display"})");
    EXPECT_FALSE(m_createdVisible) << "the window is made hidden";
    EXPECT_EQ(m_pauses, 3);
    EXPECT_EQ(m_placements, QStringList{R"(showCustomerDisplay:"Customer display")"});
    EXPECT_TRUE(m_created->widget().isVisible());
    const QWidget& top = m_created->widget();
    // The display must not take the keyboard from the till's own window when it appears, so it
    // neither activates on showing nor accepts the focus.
    EXPECT_TRUE(top.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(top.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // What crosses to the window is finished text, not numbers: the quantity 1.000 arrives as 1
    // and the total 250 as 2.50.
    EXPECT_EQ(*displayApp()->state(),
              (ChannelValue{{"lines", {{{"name", "Tea"}, {"quantity", "1"}, {"total", "2.50"}}}},
                            {"total", "2.50"}}));

    // Later shows reuse the opening and the placement.
    show(m_display.showIdle());
    // An idle display holds no state at all, which differs from holding a cart without lines.
    EXPECT_FALSE(displayApp()->state().has_value());
    EXPECT_EQ(m_placements.size(), 1);
    EXPECT_EQ(m_pauses, 3);
    EXPECT_TRUE(awaitTask(m_display.isAvailable()));
}

TEST_F(CustomerDisplayTest, QuantityTexts)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"1.000", "1"},     {"0.250", "0.25"}, {"12", "12"},    {"10", "10"},
        {"100.5", "100.5"}, {"2.500", "2.5"},  {"3.0009", "3"},
    };
    std::vector<core::CustomerDisplayLine> lines;
    for (const auto& [quantity, text] : cases)
        lines.push_back(line("Item", quantity, 100));
    showCart(lines, 700);
    // A reference into the display's present state, good only as long as no other show replaces
    // that state.
    const ChannelValue& sent = (*displayApp()->state())["lines"];
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(sent[i]["quantity"], cases[i].second) << cases[i].first;
}

TEST_F(CustomerDisplayTest, TwelveLinesKeepTheLastNextToTheTotal)
{
    std::vector<core::CustomerDisplayLine> lines;
    for (int i = 1; i <= 12; ++i)
        lines.push_back(line(qPrintable(QStringLiteral("Line %1").arg(i)), "1", 100));
    showCart(lines, 1200);
    QWidget& top = m_created->widget();
    top.resize(480, 360);
    // The resize and the scrolling it leads to take effect while events are handled, so the
    // positions are measured only after this.
    QApplication::processEvents();

    auto* scroll = top.findChild<QScrollArea*>();
    QLabel* last = nullptr;
    for (auto* label : scroll->widget()->findChildren<QLabel*>())
        if (label->text().endsWith("Line 12"))
            last = label;
    ASSERT_NE(last, nullptr);
    // The label's place is turned into the viewport's coordinates, where a line scrolled away lies
    // outside the viewport's own rectangle. The whole label has to fit, not just a part of it.
    const QRect inViewport(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inViewport))
        << "the newest line is scrolled out of view";
    EXPECT_GT(scroll->viewport()->height() - inViewport.bottom(), -1);
    // The bottom of a QRect is its last row inside, so a label flush with the viewport's lower
    // edge gives 1 here. Anything up to 39 still counts as next to the total.
    EXPECT_LT(scroll->viewport()->height() - inViewport.bottom(), 40)
        << "the newest line is not next to the total";
    EXPECT_EQ(top.findChild<QLabel*>("display-total")->text(), "12.00");
}

// Hiding forgets the placement but not the window. The next show asks the runner again, which
// makes two placements, and it is the same window 1 that becomes visible.
TEST_F(CustomerDisplayTest, AfterHideTheNextShowPlacesAgain)
{
    show(m_display.showIdle());
    awaitTask(m_display.hide());
    EXPECT_FALSE(m_created->widget().isVisible());
    awaitTask(m_display.hide()); // hidden already: nothing
    showCart({line("Tea", "1", 100)}, 100);
    EXPECT_EQ(m_placements.size(), 2);
    EXPECT_TRUE(m_created->widget().isVisible());
}

TEST_F(CustomerDisplayTest, AFailedShowLeavesTheDisplayOfflineForGood)
{
    m_runnerFails = true;
    expectOfflineAtOnce(m_display.showIdle());
    // The runner works again from here on, so the second failure can come only from the display
    // remembering the first.
    m_runnerFails = false;
    const int pauses = m_pauses;
    expectOfflineAtOnce(m_display.showCart({}));
    EXPECT_FALSE(awaitTask(m_display.isAvailable()));
    EXPECT_TRUE(m_placements.isEmpty());
    // No new pause means that the second show failed without pinging the window again.
    EXPECT_EQ(m_pauses, pauses);
}

TEST_F(CustomerDisplayTest, AWindowThatNeverAnswersFailsAfterAHundredPings)
{
    // A count that no pause reaches, so the window's code never starts.
    m_startAfter = -1;
    EXPECT_FALSE(awaitTask(m_display.isAvailable())) << "isAvailable does not mark it failed";
    // A pause lies between two pings and none follows the last, so a hundred pings make 99 pauses.
    EXPECT_EQ(m_pauses, 99);
    // The opening stays failed: no second window, no more pings.
    expectOfflineAtOnce(m_display.showIdle());
    EXPECT_EQ(m_pauses, 99);
    // Windows are numbered from 1 as they are made; no number 2 means the failed opening was not
    // tried again with another window.
    EXPECT_EQ(m_windows.find(2), nullptr);
}

TEST_F(CustomerDisplayTest, TheDisplayRefusesUnknownMethodsAndStatesThatAreNotMaps)
{
    // The window's code has to be running first, because it is the side that answers the calls
    // below.
    show(m_display.showIdle());
    // Caught by hand because the kind of failure matters here: an unknown method must be reported
    // as not implemented, not as a plain error.
    try {
        awaitTask(m_windows.invoke(1, "reload"));
        ADD_FAILURE();
    } catch (const MethodChannelException& error) {
        EXPECT_EQ(error.failure(), MethodFailure::notImplemented);
    }
    EXPECT_THROW(awaitTask(m_windows.invoke(1, "show", 5)), MethodChannelException);
    // An empty map is accepted: the refusal above is about the type of the state, not about what
    // it holds.
    EXPECT_EQ(awaitTask(m_windows.invoke(1, "show", ChannelValue::object())), true);
}

// What the customer sees, in a left-to-right and a right-to-left language. Set
// POS_DISPLAY_PICTURES to a folder to keep the pictures for a look.
TEST(CustomerDisplayViewTest, DrawsTheCartInTheDisplaysLanguage)
{
    for (const QString language : {"en", "ar"}) {
        MethodChannels channels;
        // No start callback, since the test makes the display itself below to choose its language.
        SecondaryWindows windows(channels, {});
        SecondaryWindow& window = *windows.find(windows.create(app::customerDisplayArguments()));
        auto* display = new CustomerDisplayApp(window, app::brandingProvider(), language);
        std::vector<core::CustomerDisplayLine> lines;
        for (const char* name : {"Paracetamol 500 mg, 20 tablets", "Vitamin C 1000 mg",
                                 "Hand cream 75 ml", "Loose tea", "Bandages"})
            lines.push_back(line(name, "2.500", 123456));
        // Sent over the channel named after the window's number, so the state goes through the
        // display's own handler and is not set on the widget directly.
        awaitTask(channels.invoke(app::SecondaryWindow::channelName(window.id()), "show",
                                  core::customerDisplayState({lines, 617280})));
        window.widget().resize(800, 480);
        window.widget().show();
        QApplication::processEvents();

        auto* total = window.widget().findChild<QLabel*>("display-total");
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->text(), "6,172.80");
        // The total's left edge is compared with the middle of the display: right of it in
        // English, and left of it in Arabic, where the page is mirrored.
        const bool totalOnTheRight = total->mapTo(display, QPoint(0, 0)).x() > display->width() / 2;
        EXPECT_EQ(totalOnTheRight, language == "en") << language.toStdString();
        const auto labels = window.widget().findChildren<QLabel*>();
        // The quantity is worded by each language, so the label is compared with that language's
        // whole text for 2.5 and not just searched for the number.
        const bool quantityShown = std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
            return label->text() ==
                app::lookupAppLocalizations(QLocale(language))
                    .customerDisplayQuantity(QStringLiteral("2.5"));
        });
        EXPECT_TRUE(quantityShown);
        if (const QString folder = qEnvironmentVariable("POS_DISPLAY_PICTURES"); !folder.isEmpty())
            window.widget().grab().save(folder + "/customer_display_" + language + ".png");
    }
}

// The system's languages are tried in their order. German is not supported and is passed over,
// then ar-EG matches Arabic by its language alone and wins over the English after it. An empty
// list gives English too.
TEST(CustomerDisplayWindowTest, TitleInTheFirstSupportedSystemLanguageElseEnglish)
{
    EXPECT_EQ(app::customerDisplayTitle({"de-DE", "ar-EG", "en-US"}),
              app::lookupAppLocalizations(QLocale("ar")).customerDisplayTitle());
    EXPECT_EQ(app::customerDisplayTitle({"de-DE", "nl"}), "Customer display");
    EXPECT_EQ(app::customerDisplayTitle({}), "Customer display");
}

// The argument must be one whole JSON object whose role is exactly the display's text. Other keys
// and blanks do no harm, but a role inside a list, a second object after the first or broken JSON
// is refused. The rows of brackets check that deep nesting gets a plain no, whether the brackets
// are closed or not.
TEST(CustomerDisplayWindowTest, RecognisesItsArgument)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {R"({"role":"customer_display"})", true},
        {R"({ "role" : "customer_display", "x": 1 })", true},
        {R"({"role":"main"})", false},
        {R"({"role":["customer_display"]})", false},
        {R"(["customer_display"])", false},
        {R"("customer_display")", false},
        {"", false},
        {"{", false},
        {QString(500, '['), false},
        {QString(1000, '[') + QString(1000, ']'), false},
        {"null", false},
        {R"({"role":"customer_display"} {})", false},
        // A mebibyte of blanks around the mark: no window argument is that long.
        {QString(1 << 20, ' ') + R"({"role":"customer_display"})", false},
    };
    // Only the first 40 characters go into a failure's message, as one of the arguments is over a
    // million characters long.
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(app::isCustomerDisplayWindow(argument), expected)
            << argument.left(40).toStdString();
}

// The app can be torn down while the display window is still being opened: the opening then
// fails without reaching the windows that went with the display.
TEST(CustomerDisplayTeardown, AnOpeningStillPingingWhenTheDisplayGoesNeverReachesItsWindows)
{
    // Held by pointers so that the test can destroy each of them at a chosen moment, while the
    // opening is still waiting.
    auto channels = std::make_unique<MethodChannels>();
    auto windows = std::make_unique<SecondaryWindows>(*channels, [](SecondaryWindow&) {});
    // Keeps the opening waiting in its pause until the test finishes the promise. It is shared
    // with the pause function, so it outlives the display that holds that function.
    auto resume = std::make_shared<QPromise<void>>();
    resume->start();
    int pauses = 0;
    auto display = std::make_unique<WindowCustomerDisplay>(
        "Customer display", DesktopWindow(*channels), *windows,
        [&pauses, resume](std::chrono::milliseconds) -> QCoro::Task<> {
            ++pauses;
            co_await resume->future();
        });
    auto available = display->isAvailable(); // the window's code never answers its ping
    // The first ping's answer may need some turns of the event loop. The limit of ten keeps a ping
    // that never comes back from hanging the test.
    for (int turn = 0; turn < 10 && pauses == 0; ++turn)
        QCoreApplication::processEvents();
    ASSERT_EQ(pauses, 1);

    // Destroyed in the reverse order of their making, since the display refers to the windows and
    // the channels.
    display.reset();
    windows.reset();
    channels.reset();
    // Wakes the opening when the display, the windows and the channels are all gone. It must now
    // end with a plain false and touch none of them.
    resume->finish();
    EXPECT_FALSE(awaitTask(std::move(available)));
    EXPECT_EQ(pauses, 1) << "no second ping";
}

} // namespace
} // namespace pos::test
