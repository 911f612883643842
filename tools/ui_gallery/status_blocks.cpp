// Sample state for the till status, sync and support screens, in English and in Arabic.
#include "tools/ui_gallery/status_blocks.h"

#include "pos_app/shell/database_problem_screen.h"
#include "pos_app/shell/till_status_screens.h"
#include "pos_app/shell/support_button.h"
#include "pos_app/shell/sync_status_area.h"
#include "pos_app/state/support_settings.h"
#include "pos_app/state/sync_controller.h"
#include "pos_app/state/till_status_state.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <memory>

namespace pos::gallery {
namespace {

using namespace pos::app;
using namespace std::chrono_literals;

// A sync status that stays as the sample sets it.
class SampleSync : public SyncController {
public:
    explicit SampleSync(SyncStatus status) : m_status(std::move(status)) {}
    // Returns a copy, so the sample comes back unchanged each time the notifier builds.
    SyncStatus build() override { return m_status; }

private:
    SyncStatus m_status;
};

// A sample view whose screens are stacked in a column, over a sync status of its choice.
class ProviderHost : public Sample {
public:
    explicit ProviderHost(Language language) : Sample(language) { layout()->setSpacing(12); }

    ProviderHost* withStatus(const SyncStatus& status)
    {
        // The status is captured by value because the factory runs later, when the caller's status
        // may be gone. Call this before adding a screen that reads the sync state.
        providers().overrideWith(syncControllerProvider, NotifierProvider<SyncController>([status] {
                                     return std::make_unique<SampleSync>(status);
                                 }));
        return this;
    }
    ProviderHost* add(QWidget* widget, Qt::Alignment alignment = {})
    {
        // The cast is unchecked and relies on Sample having a vertical box layout. The layout
        // makes the widget a child of the host, so the host deletes it. Returning the host lets
        // calls be chained.
        static_cast<QVBoxLayout*>(layout())->addWidget(widget, 0, alignment);
        return this;
    }
    ProviderHost* stretch()
    {
        // Takes the spare height below the widgets added so far, so they stay at the top.
        static_cast<QVBoxLayout*>(layout())->addStretch(1);
        return this;
    }
};

// Fields not named here keep their defaults; callers that need till details or times set them on
// the result.
SyncStatus counts(std::int64_t pending, std::int64_t held, bool offline, bool syncing = false)
{
    SyncStatus status;
    status.pending = pending;
    status.held = held;
    status.offline = offline;
    status.syncing = syncing;
    return status;
}

DateTime sampleTime(int minutes)
{
    // Fixed base instant plus an offset, where negative minutes lie earlier, so the times shown do
    // not depend on when the gallery runs.
    return DateTime(std::chrono::seconds(1772359200) + std::chrono::minutes(minutes));
}

ProviderHost* blockedHost(Language language, std::int64_t pending,
                          std::string code = "device_revoked")
{
    auto* host = new ProviderHost(language);
    // Nothing is held and the till counts as online, so the number of unsent records and the code
    // are what set the blocked samples apart.
    host->withStatus(counts(pending, 0, false));
    // The lambda keeps its own copy of the code, since it runs when the provider is read and not
    // here.
    host->providers().overrideWith(
        blockedCodeProvider,
        FutureProvider<std::optional<std::string>>(
            [code](Ref) -> QCoro::Task<std::optional<std::string>> { co_return code; }));
    return host;
}

QWidget* blockedScreen(Language language)
{
    // Three unsent records with the default code, "device_revoked", and the confirmation left
    // closed.
    auto* host = blockedHost(language, 3);
    return host->add(new BlockedScreen(host->providers()));
}

// The confirmation open: with everything on the server, or with unsent records that stay in the
// kept copy of a till the server no longer recognises.
QWidget* withConfirmationOpen(ProviderHost* host)
{
    auto* screen = new BlockedScreen(host->providers());
    host->add(screen);
    // The confirmation is reached through the screen's own button, so it opens by the same path as
    // for a user. The object name must match the button's, because the result is used directly.
    screen->findChild<QAbstractButton*>(QStringLiteral("set-up-again"))->click();
    return host;
}

QWidget* blockedConfirm(Language language)
{
    // No unsent records, so this is the confirmation with everything on the server.
    return withConfirmationOpen(blockedHost(language, 0));
}

QWidget* blockedKeepUnsent(Language language)
{
    // Differs from the block above in both the count and the code, which together give the kept
    // copy its case.
    return withConfirmationOpen(blockedHost(language, 3, "unauthenticated"));
}

QWidget* banners(Language language)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    SyncStatus offline = counts(4, 0, true);
    // The till details are an optional part that counts() leaves empty, so emplace() creates them
    // before a field can be set. This sample is one minute short of six hours offline.
    offline.till.emplace().offline = 5h + 59min;
    SyncStatus over = counts(40, 0, true);
    // A much longer time offline, with 40 records waiting instead of 4.
    over.till.emplace().offline = 80h;
    SyncStatus suspect = counts(0, 0, false);
    // Online with nothing waiting, so the clock is the one thing left to report.
    suspect.till.emplace().clockSuspect = "jump_back";
    for (const SyncStatus& status : {offline, over, suspect}) {
        // Each banner gets its own host, because a container holds one sync status and the three
        // banners need different ones.
        auto* host = new ProviderHost(language);
        host->withStatus(status);
        layout->addWidget(host->add(new TillStatusBanner(host->providers())));
    }
    layout->addStretch(1);
    return column;
}

QWidget* syncProblems(Language language)
{
    auto* host = new ProviderHost(language);
    // The counts match the list below: two failed rows for the 2 pending, and two rejected rows
    // plus one under review for the 3 held.
    host->withStatus(counts(2, 3, false));
    // Ids run from newest to oldest and cover the states rejected, review and failed. The first
    // row's type is a piece of HTML, which shows how the page draws text that a rich text label
    // would read as markup. Two rows carry a document number in their payload and the others an
    // empty object.
    const std::vector<SyncProblem> problems{
        {5, "<img src=x>", "rejected", "no_such_code", std::nullopt, "{}"},
        {4, "shift.opened", "rejected", "lot_expired", std::nullopt, "{}"},
        {3, "held_sale.created", "review", std::nullopt, std::nullopt, "{}"},
        {2, "shift.closed", "failed", std::nullopt, std::nullopt, R"({"number":"Z-000007"})"},
        {1, "sale.completed", "failed", std::nullopt, sampleTime(5), R"({"number":"T1-000012"})"},
    };
    host->providers().overrideWith(
        syncProblemsProvider,
        StreamProvider<std::vector<SyncProblem>>(
            [problems](Ref, StreamSink<std::vector<SyncProblem>> sink) -> QCoro::Task<> {
                // The stream gives this one list and then ends, so the page does not change
                // afterwards.
                sink.add(problems);
                co_return;
            }));
    return host->add(new SyncProblems(host->providers()))->stretch();
}

QWidget* syncIndicators(Language language)
{
    auto* bar = new QFrame;
    bar->setProperty("variant", QStringLiteral("top-bar"));
    auto* row = new QVBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(6);
    // Five cases from top to bottom: syncing with records held, offline with records held, offline
    // with records only waiting, nothing to report, and online with 12 waiting.
    for (const SyncStatus& status :
         {counts(2, 4, false, true), counts(5, 2, true), counts(7, 0, true), counts(0, 0, false),
          counts(12, 0, false)}) {
        auto* host = new ProviderHost(language);
        host->withStatus(status);
        // Leading alignment keeps the area at its natural width and follows the layout direction,
        // so it sits on the right in Arabic.
        row->addWidget(host->add(new SyncStatusArea(host->providers()), Qt::AlignLeading));
    }
    row->addStretch(1);
    return bar;
}

QWidget* syncDetails(Language language)
{
    SyncStatus status = counts(3, 2, true);
    // The last sync is 90 minutes before the fixed instant and the next attempt 2 minutes after
    // it, so the sheet has both a past and a coming time to show.
    status.lastSync = sampleTime(-90);
    status.nextAttempt = sampleTime(2);
    auto* host = new ProviderHost(language);
    host->withStatus(status);
    // Drawn in place: as a child the sheet is an ordinary widget, not a window.
    auto* sheet = new SyncDetailsSheet(host->providers());
    return host->add(sheet);
}

QWidget* support(Language language)
{
    // One container with support as a menu entry (the action and the list entries), one
    // without (the floating button).
    const auto supportHost = [language](bool asMenuEntry) {
        auto* host = new ProviderHost(language);
        host->providers().overrideWith(
            supportButtonProvider,
            FutureProvider<SupportSettings>([](Ref) -> QCoro::Task<SupportSettings> {
                co_return Json{{"url", "https://chat.example.test/1"},
                               {"whatsapp", "+15550100200"}};
            }));
        // The flag decides how support is offered, and a container has one value for it, which is
        // why the two forms need separate hosts.
        host->providers().overrideWith(supportAsMenuEntryProvider,
                                       Provider<bool>([asMenuEntry](Ref) { return asMenuEntry; }));
        return host;
    };
    auto* host = supportHost(true);
    auto* floatingHost = supportHost(false);
    auto* list = new QFrame;
    list->setProperty("variant", QStringLiteral("card"));
    auto* entries = new QVBoxLayout(list);
    entries->setContentsMargins(12, 8, 12, 8);
    entries->addWidget(new SupportTile(host->providers(), true));
    entries->addWidget(new SupportTile(host->providers(), false));
    auto* bar = new QFrame;
    bar->setProperty("variant", QStringLiteral("top-bar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 6, 16, 6);
    barRow->addStretch(1);
    barRow->addWidget(new SupportAction(host->providers()));
    // The floating button sits in the lower start corner of the canvas below.
    auto* canvas = new QFrame;
    // The canvas has no layout to give it a height, so this minimum keeps room for the button.
    canvas->setMinimumHeight(150);
    canvas->setProperty("variant", QStringLiteral("flat-card"));
    // The pointer is not kept: the canvas is the button's parent and deletes it. The button is in
    // no layout, so its place is not set here.
    new SupportButton(floatingHost->providers(), canvas);
    floatingHost->add(canvas);
    // The second host becomes an ordinary child of the first but still reads its own providers, so
    // both forms of support appear in one block.
    host->add(bar)->add(list)->add(floatingHost);
    return host;
}

QWidget* databaseProblem(Language language)
{
    auto* host = new ProviderHost(language);
    // The detail text fits the failure: the file's schema, 6, is newer than the 5 the app knows.
    return host->add(new DatabaseProblemScreen(
        DatabaseOpenException(DatabaseOpenFailure::newerSchema, "file 6, app 5")));
}

// Builds a block in its language, then leaves the default locale as it found it.
GalleryBlock block(const char* name, QSize size, QWidget* (*make)(Language))
{
    return {QString::fromLatin1(name), size, [make](Language language) {
                // A default-constructed QLocale is a copy of the current default, so it must be
                // taken before the builder runs, as building may change the default.
                const QLocale before;
                QWidget* widget = make(language);
                // Put back once the widget is complete, so texts set while it was built keep their
                // language and the next block does not inherit it.
                QLocale::setDefault(before);
                return widget;
            }};
}

} // namespace

QList<GalleryBlock> statusBlocks()
{
    // These go through block() and so have their locale restored; the helper sets no block kind,
    // which leaves the default for each of them.
    return {
        block("blocked-screen", QSize(640, 720), blockedScreen),
        block("blocked-confirm", QSize(640, 760), blockedConfirm),
        block("blocked-keep-unsent", QSize(640, 800), blockedKeepUnsent),
        block("till-status-banner", QSize(720, 260), banners),
        block("sync-problems", QSize(560, 560), syncProblems),
        block("sync-status-area", QSize(360, 280), syncIndicators),
        block("sync-details", QSize(560, 980), syncDetails),
        block("support", QSize(480, 420), support),
        block("database-problem", QSize(640, 620), databaseProblem),
    };
}

} // namespace pos::gallery
