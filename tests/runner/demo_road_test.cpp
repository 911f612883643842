// One road through the real window against the demo pharmacy, by key presses alone, on an X
// server of 1280 x 720 without a window manager (as a till in kiosk mode runs): pair, sign in by
// PIN, open the shift, sell by a typed barcode, pay cash, close the receipt. Each step waits on
// what the server has received, a window's title or what the window shows, and leaves a
// screenshot in the build folder.
#include "tests/runner/screen_pictures.h"
#include "tests/runner/till_environment.h"
#include "tests/runner/x_display.h"
#include "tests/support/demo_business.h"
#include "tests/support/fake_accounts.h"
#include "tests/support/temp_data_folder.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QProcess>

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace pos::test {
namespace {

using Json = nlohmann::ordered_json;

// A staff avatar is a disc of 40 pixels across.
qsizetype avatarsShown(const QImage& picture)
{
    return painted(picture, &app::ColorScheme::primaryContainer) / 900;
}

// The sell screen's white panels and tiles cover far more of the window than a card on the
// background, a loading page or the staff list.
bool showsWorkingScreen(const QImage& picture)
{
    return painted(picture, &app::ColorScheme::surfaceContainerLowest) > 250'000;
}

// More than a caret, a focus ring or a typed digit: another screen, or a new part of one.
constexpr qsizetype changedPixels = 3000;

class DemoRoad : public testing::Test {
protected:
    DemoRoad()
    {
        // The till judges its records by the server's time, which runs as the program's does.
        server.business().clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
        seedDemoBusiness(server, accounts);
        QDir(QStringLiteral(POS_ROAD_SHOTS)).removeRecursively();
        QDir().mkpath(QStringLiteral(POS_ROAD_SHOTS));
    }

    ~DemoRoad() override
    {
        if (till && till->state() != QProcess::NotRunning) {
            till->kill();
            till->waitForFinished();
        }
    }

    void startTill()
    {
        auto environment = tillEnvironment(home.path(), &display);
        environment.insert(QStringLiteral("ROVALEN_DEFAULT_SERVER"), server.address().toString());
        till = std::make_unique<QProcess>();
        till->setProcessEnvironment(environment);
        till->start(QStringLiteral(POS_RUNNER), {});
        ASSERT_TRUE(till->waitForStarted());
        std::optional<quint32> found;
        ASSERT_TRUE(eventually([&] {
            found = display.window(QStringLiteral("Rovalen+"));
            return found && display.viewable(*found);
        })) << "the main window was never mapped";
    }

    // Waits until the screen shows what `shows` looks for, and saves it as the step's picture.
    QImage step(const QString& name, const std::function<bool(const QImage&)>& shows,
                int seconds = 60)
    {
        QImage picture;
        const bool shown = eventually(
            [&] {
                picture = display.grabScreen();
                return shows(picture);
            },
            seconds);
        picture.save(QStringLiteral(POS_ROAD_SHOTS "/%1-%2.png")
                         .arg(++m_steps, 2, 10, QLatin1Char('0'))
                         .arg(name));
        EXPECT_TRUE(shown) << "never shown: " << name.toStdString() << " (its picture is in "
                           << POS_ROAD_SHOTS << ")";
        return picture;
    }

    bool asked(const char* apiPath) const
    {
        return !server.requestsTo(QString::fromLatin1(apiPath)).isEmpty();
    }

    // Whether `runs` runs of the sync have pulled everything, the documents last.
    bool syncsEnded(qsizetype runs) const
    {
        return server.requestsTo(QStringLiteral("device/pull/quotations")).size() >= runs;
    }

    bool received(const std::string& type) const
    {
        for (const Json& batch : server.business().pushedBatches)
            for (const Json& record : batch.value("records", Json::array()))
                if (record.value("type", "") == type)
                    return true;
        return false;
    }

    bool dialogShown(const QString& title) const
    {
        const std::optional<quint32> dialog = display.window(title);
        return dialog && display.viewable(*dialog);
    }

    void press(const QStringList& keys) const
    {
        display.keyboard(QStringList{QStringLiteral("key")} + keys);
    }

    // What is typed lands in the focused field: each entry screen focuses its first field.
    void type(const std::string& text) const
    {
        display.keyboard({QStringLiteral("type"), QString::fromStdString(text)});
    }

    FakeBusinessServer server;
    FakeBackOffice backOffice{server};
    FakeAccounts accounts{server, backOffice};
    TempDataFolder home;
    XDisplay display{false, {1280, 720}};
    std::unique_ptr<QProcess> till;

private:
    int m_steps = 0;
};

const QString tab = QStringLiteral("Tab");
const QString enter = QStringLiteral("Return");
const QString space = QStringLiteral("space");

TEST_F(DemoRoad, PairsSignsInByPinSellsByATypedBarcodeAndTheServerGetsTheSale)
{
    const DemoPerson& cashier = demoPeople()[2];
    ASSERT_EQ(cashier.role, "cashier");
    startTill();

    // The window maps with the loading page while the data folder opens; then the welcome card.
    step(QStringLiteral("welcome"), showsFilledButton);
    // Its scroll area, which shows no focus, then "Create an account" and "Sign in"; the
    // sign-in step focuses its e-mail field as it shows.
    press({tab, tab, tab, space});
    type(cashier.email);
    press({tab});
    type(demoPassword);
    const QImage form = step(QStringLiteral("account-sign-in"), showsFilledButton);

    // Pairing: the account's sign-in hands the till its device token, the till takes a register
    // and its first sync, and the account user is signed in as staff, so the shift may open. A
    // second sync follows that sign-in; a shift opened while it runs would reach the server only
    // with the next one.
    press({enter});
    step(QStringLiteral("paired-open-shift"), [&](const QImage& shown) {
        return asked("device/staff-sessions/account") && syncsEnded(2) &&
            showsFilledButton(shown) && difference(shown, form) > changedPixels;
    });

    type("100");
    press({enter});
    // The new shift goes to the server at once; that run of the sync stores the staff list
    // again, so it has ended before the list is walked with Tab.
    step(QStringLiteral("shift-open"), [&](const QImage& shown) {
        return showsWorkingScreen(shown) && received("shift.opened") && syncsEnded(3);
    });

    // Ctrl+L signs out, leaving the shift open. The staff list shows all but the owner, who
    // signs in with the account. Shift+Tab goes round to its last button whether the focus was
    // nowhere or in the card's scroll area; the third Tab from there is the cashier's row, after
    // the scroll area and the manager's.
    press({QStringLiteral("ctrl+l")});
    step(QStringLiteral("staff-list"),
         [](const QImage& shown) { return avatarsShown(shown) >= 3; });
    press({QStringLiteral("shift+Tab"), tab, tab, tab, space});
    type(cashier.pin);
    step(QStringLiteral("pin"), showsFilledButton);
    press({enter});
    const QImage selling = step(QStringLiteral("signed-in-by-pin"), [&](const QImage& shown) {
        return asked("device/staff-sessions") && showsWorkingScreen(shown);
    });
    const auto pinSignIns = server.requestsTo(QStringLiteral("device/staff-sessions"));
    ASSERT_EQ(pinSignIns.size(), 1);
    EXPECT_EQ(pinSignIns.front().jsonBody().value("pin", ""), cashier.pin);

    // F2 goes to the search field wherever the focus is; Enter adds the item of the barcode.
    press({QStringLiteral("F2")});
    type(demoBarcodes().front().code);
    press({enter});
    // The pay button fills once the cart holds a line.
    step(QStringLiteral("in-the-cart"), [&](const QImage& shown) {
        return difference(shown, selling) > changedPixels && showsFilledButton(shown);
    });

    press({QStringLiteral("F8")});
    step(QStringLiteral("payment"),
         [&](const QImage&) { return dialogShown(QStringLiteral("Payment")); });
    // The cash received is focused and holds the amount due: five over it, and Enter.
    type("5");
    press({enter});
    const QString receipt = QStringLiteral("Receipt R000001");
    // The dialog takes the receipt's number as its title and its lines at once, and grows to
    // hold them.
    step(QStringLiteral("receipt"), [&](const QImage& shown) {
        const std::optional<quint32> dialog = display.window(receipt);
        if (!dialog || !display.viewable(*dialog))
            return false;
        const QRect area = display.geometry(*dialog);
        return area.height() > 200 &&
            painted(shown.copy(area), &app::ColorScheme::onSurface) > 2000;
    });

    press({QStringLiteral("Escape")});
    step(QStringLiteral("new-sale"), [&](const QImage&) { return !dialogShown(receipt); });
    // A run of the sync may be going as the sale ends; then the next one, within a minute,
    // takes it.
    ASSERT_TRUE(eventually([&] { return received("sale.completed"); }, 120))
        << "the sale never reached the server";
    EXPECT_TRUE(received("shift.opened"));
}

} // namespace
} // namespace pos::test
