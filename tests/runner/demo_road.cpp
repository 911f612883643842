#include "tests/runner/demo_road.h"

#include "pos_core/json.h"
#include "tests/runner/screen_pictures.h"
#include "tests/runner/till_environment.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>

#include <nlohmann/json.hpp>

#include <optional>

namespace pos::test {

bool showsWorkingScreen(const QImage& picture)
{
    return painted(picture, &app::ColorScheme::surfaceContainerLowest) > 250'000;
}

qsizetype avatarsShown(const QImage& picture)
{
    return painted(picture, &app::ColorScheme::primaryContainer) / 900;
}

DemoRoad::DemoRoad()
{
    // The till judges its records by the server's time, which runs as the program's does.
    server.business().clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    seedDemoBusiness(server, accounts);
    // A folder of each road's own: roads run side by side.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    m_pictures =
        QStringLiteral(POS_ROAD_SHOTS "/%1")
            .arg(QString::fromLatin1(test->name()).replace(QLatin1Char('/'), QLatin1Char('-')));
    QDir(m_pictures).removeRecursively();
    QDir().mkpath(m_pictures);
}

DemoRoad::~DemoRoad()
{
    if (till && till->state() != QProcess::NotRunning) {
        till->kill();
        till->waitForFinished();
    }
}

void DemoRoad::startTill(const QString& systemLanguage)
{
    auto environment = tillEnvironment(home.path(), &display);
    environment.insert(QStringLiteral("ROVALEN_DEFAULT_SERVER"), server.address().toString());
    if (!systemLanguage.isEmpty()) {
        environment.insert(QStringLiteral("LANGUAGE"), systemLanguage);
        environment.insert(QStringLiteral("LC_ALL"), systemLanguage + QStringLiteral(".UTF-8"));
    }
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

QImage DemoRoad::step(const QString& name, const std::function<bool(const QImage&)>& shows,
                      int seconds)
{
    QImage picture;
    const bool shown = eventually(
        [&] {
            picture = display.grabScreen();
            return shows(picture);
        },
        seconds);
    picture.save(QStringLiteral("%1/%2-%3.png")
                     .arg(m_pictures)
                     .arg(++m_steps, 2, 10, QLatin1Char('0'))
                     .arg(name));
    EXPECT_TRUE(shown) << "never shown: " << name.toStdString() << " (its picture is in "
                       << m_pictures.toStdString() << ")";
    return picture;
}

namespace {

constexpr qint64 restMs = 500;

} // namespace

QImage DemoRoad::restingStep(const QString& name, const std::function<bool(const QImage&)>& shows)
{
    // Two equal pictures in a row are not rest on a loaded machine: the program may not have
    // taken the wheel or keys queued for it yet. The screen rests once it stays the same for
    // half a second.
    QImage before;
    QElapsedTimer unchanged;
    return step(name, [&](const QImage& shown) {
        if (shown != before || !unchanged.isValid()) {
            before = shown;
            unchanged.start();
            return false;
        }
        return unchanged.elapsed() >= restMs && shows(shown);
    });
}

bool DemoRoad::asked(const char* apiPath) const
{
    return !server.requestsTo(QString::fromLatin1(apiPath)).isEmpty();
}

bool DemoRoad::syncsEnded(qsizetype runs) const
{
    return server.requestsTo(QStringLiteral("device/pull/quotations")).size() >= runs;
}

bool DemoRoad::received(const std::string& type) const
{
    for (const Json& batch : server.business().pushedBatches)
        for (const Json& record : batch.value("records", Json::array()))
            if (record.value("type", "") == type)
                return true;
    return false;
}

bool DemoRoad::dialogShown(const QString& title) const
{
    const std::optional<quint32> dialog = display.window(title);
    return dialog && display.viewable(*dialog);
}

void DemoRoad::press(const QStringList& keys) const
{
    display.keyboard(QStringList{QStringLiteral("key")} + keys);
}

void DemoRoad::type(const std::string& text) const
{
    display.keyboard({QStringLiteral("type"), QString::fromStdString(text)});
}

QImage DemoRoad::sellTheFirstBarcode(const QImage& selling, const QString& payment,
                                     const QString& receipt)
{
    // F2 goes to the search field wherever the focus is; Enter adds the item of the barcode.
    press({QStringLiteral("F2")});
    type(demoBarcodes().front().code);
    press({enter});
    // The pay button fills once the cart holds a line.
    step(QStringLiteral("in-the-cart"), [&](const QImage& shown) {
        return difference(shown, selling) > changedPixels && showsFilledButton(shown);
    });

    press({QStringLiteral("F8")});
    step(QStringLiteral("payment"), [&](const QImage&) { return dialogShown(payment); });
    // The cash received is focused and holds the amount due: five over it, and Enter.
    type("5");
    press({enter});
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
    return step(QStringLiteral("new-sale"), [&](const QImage&) { return !dialogShown(receipt); });
}

void DemoRoad::signInWithAccount(const DemoPerson& person)
{
    // Its scroll area, which shows no focus, then "Create an account" and "Sign in"; the
    // sign-in step focuses its e-mail field as it shows.
    press({tab, tab, tab, space});
    type(person.email);
    press({tab});
    type(demoPassword);
}

} // namespace pos::test
