// Sample shift, Z report and settings state, in English and in Arabic.
#include "tools/ui_gallery/shift_blocks.h"

#include "pos_core/json.h"
#include "tools/ui_gallery/gallery_sample.h"

#include "pos_app/screens/settings/settings_screen.h"
#include "pos_app/screens/shift/cash_dialog.h"
#include "pos_app/screens/shift/shift_screen.h"
#include "pos_app/screens/shift/z_report_summary.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/shell/support_button.h"
#include "pos_app/shell/till_status_screens.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/support_settings.h"
#include "pos_app/state/sync_controller.h"
#include "pos_app/state/till_status_state.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pos::gallery {
namespace {

using namespace pos::app;
using namespace std::chrono_literals;

// Puts an open shift, its cash dialog, a closed shift's summary and the settings page on show with
// invented but matching data. shiftSample() loads the shift, its totals and its cash movements
// into a Sample for the shift page and the dialog, while the summary and the settings page start
// from a bare Sample. Data is put in before the screen is built, and some builders then type or
// click to reach the state they show. Times are minutes from one fixed instant, so they do not
// move with the clock.
DateTime at(int minutes)
{
    return DateTime(std::chrono::seconds(1772359200) + std::chrono::minutes(minutes));
}

class SampleSync : public SyncController {
public:
    SyncStatus build() override
    {
        // The status is made afresh with the same values whenever the notifier builds, and no real
        // sync takes part. The last sync lies 50 minutes before the fixed instant.
        SyncStatus status;
        status.pending = 2;
        status.held = 1;
        status.lastSync = at(-50);
        return status;
    }
};

core::ShiftSummary sampleSummary()
{
    core::ShiftSummary summary;
    summary.openingCash = 500000;
    summary.saleCount = 37;
    summary.netSales = 4825050;
    summary.returnCount = 1;
    summary.returnTotal = 45000;
    summary.voidCount = 2;
    summary.voidTotal = 12500;
    // These two totals equal the two cash movements listed in shiftSample(), one of 100,000 in and
    // one of 30,000 out; change them together.
    summary.cashIn = 100000;
    summary.cashOut = 30000;
    // Given, not computed here. Opening cash of 500,000 plus 100,000 in less 30,000 out makes
    // 570,000, which leaves 2,345,050 to come from trading in cash, less than the net sales.
    summary.expectedCash = 2915050;
    return summary;
}

Sample* shiftSample(Language language)
{
    auto* sample = new Sample(language);
    Providers& providers = sample->providers();
    // The opening cash of 500,000 is the same as in sampleSummary(), and the shift began 360
    // minutes before the fixed instant, ahead of both cash movements.
    providers.overrideWith(
        openShiftProvider,
        fixed<std::optional<Shift>>(Shift("s-1", "act-1", 3, "u-1", 500000, at(-360), std::nullopt,
                                          std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                          std::nullopt)));
    providers.overrideWith(shiftSummaryProvider,
                           fixed<std::optional<core::ShiftSummary>>(sampleSummary()));
    // Listed newest first, 40 and then 200 minutes before the fixed instant. Both rows carry the
    // id of the open shift, "s-1".
    providers.overrideWith(
        cashMovementsProvider,
        fixed(std::vector<CashMovementRow>{
            {"m-2", "s-1", "u-1", "cash_out", 30000,
             sampleText(language, "Cleaning supplies", "مستلزمات التنظيف").toStdString(), at(-40),
             std::nullopt},
            {"m-1", "s-1", "u-1", "cash_in", 100000,
             sampleText(language, "Change from the bank", "فكة من البنك").toStdString(), at(-200),
             std::nullopt},
        }));
    return sample;
}

QWidget* shiftScreen(Language language)
{
    auto* sample = shiftSample(language);
    auto* screen = new ShiftScreen(sample->providers());
    sample->hold(screen);
    // A count under way: two lines filled, a third with a value alone.
    const auto type = [screen](const QString& name, const QString& value) {
        auto* field = screen->findChild<QLineEdit*>(name);
        field->setText(value);
        // setText() emits textChanged but not textEdited, which Qt keeps for typing by the user.
        // Sending it by hand lets code that listens for real edits react to the sample values.
        emit field->textEdited(value);
    };
    screen->show();
    // Runs the events waiting after the show, so the page has caught up before its fields are
    // looked up by name.
    QCoreApplication::processEvents();
    type(QStringLiteral("denomination-value-0"), QStringLiteral("1000"));
    type(QStringLiteral("denomination-count-0"), QStringLiteral("29"));
    // The new row has to come before its fields are filled, since the helper uses what findChild
    // returns without a check.
    screen->addRow();
    type(QStringLiteral("denomination-value-1"), QStringLiteral("50"));
    type(QStringLiteral("denomination-count-1"), QStringLiteral("3"));
    return sample;
}

QWidget* cashDialog(Language language)
{
    auto* sample = shiftSample(language);
    auto* dialog = new CashDialog(sample, sample->providers(), core::CashMovementType::cashOut);
    // Taken from its parent and given plain widget flags, the dialog can sit inside a layout
    // instead of opening as its own window. It has no owner from here until the layout adopts it.
    dialog->setParent(nullptr);
    dialog->setWindowFlags(Qt::Widget);
    // Not a number on purpose: the click on save below then shows how the dialog answers an amount
    // it cannot read.
    dialog->findChild<QLineEdit*>(QStringLiteral("cash-amount"))->setText(QStringLiteral("abc"));
    dialog->findChild<QLineEdit*>(QStringLiteral("cash-reason"))
        ->setText(sampleText(language, "Cleaning supplies", "مستلزمات التنظيف"));
    dialog->findChild<QPushButton*>(QStringLiteral("cash-save"))->click();
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    // The alignment keeps the dialog at its own size at the top; without it the layout would
    // stretch the dialog over the column.
    layout->addWidget(dialog, 0, Qt::AlignHCenter | Qt::AlignTop);
    return sample->hold(column);
}

QWidget* zSummary(Language language)
{
    auto* sample = new Sample(language);
    core::ShiftSummary summary = sampleSummary();
    // Changes a local copy, so this summary shows a shift without returns while the voids and the
    // other totals stay.
    summary.returnCount = 0;
    summary.returnTotal = 0;
    // The count is 29 times 100,000 plus 3 times 5,000, or 2,915,000, which is 50 less than the
    // expected 2,915,050. The closed shift therefore carries a small difference to show.
    return sample->hold(new ZReportSummary(
        sample->providers(), ClosedShift{"Z1-000042", summary.close({{100000, 29}, {5000, 3}})}));
}

QWidget* settingsScreen(Language language)
{
    auto* sample = new Sample(language);
    Providers& providers = sample->providers();
    providers.overrideWith(syncControllerProvider, NotifierProvider<SyncController>([] {
                               return std::make_unique<SampleSync>();
                           }));
    providers.overrideWith(
        deviceInfoProvider, FutureProvider<Json>([language](Ref) -> QCoro::Task<Json> {
            // The names follow the sample's language, while the receipt prefix and the server
            // address are the same in both.
            co_return Json{
                {"device",
                 {{"name", sampleText(language, "Till 1", "الصندوق 1").toStdString()},
                  {"receipt_prefix", "T1"}}},
                {"register", {{"name", sampleText(language, "Front", "الأمامي").toStdString()}}},
                {"location",
                 {{"name", sampleText(language, "Main street", "الشارع الرئيسي").toStdString()}}},
                {"server_url", {{"url", "https://pos.example.com"}}}};
        }));
    // One problem under review, to go with the single held record in SampleSync.
    providers.overrideWith(syncProblemsProvider,
                           fixed(std::vector<SyncProblem>{
                               {3, "cash.moved", "review", std::nullopt, std::nullopt, "{}"}}));
    providers.overrideWith(
        supportButtonProvider,
        FutureProvider<SupportSettings>([](Ref) -> QCoro::Task<SupportSettings> {
            co_return Json{{"url", "https://chat.example.test/1"}, {"whatsapp", "+15550100200"}};
        }));
    installScreenParts(providers);
    // The session is set on the live notifier instead of by an override, and before the page is
    // made, so the page opens with a cashier signed in.
    providers.notifier(staffSessionProvider)
        .setState(StaffSession{"u-1", "Grace", "cashier", std::nullopt});
    return sample->hold(new SettingsScreen(providers));
}

} // namespace

QList<GalleryBlock> shiftBlocks()
{
    // The same builder appears at several widths, so a change to its sample data shows in the
    // desktop, tablet and phone blocks alike.
    return {
        {QStringLiteral("shift-desktop"), QSize(1180, 800), shiftScreen, BlockKind::screen},
        {QStringLiteral("shift-tablet"), QSize(720, 1500), shiftScreen, BlockKind::screen},
        {QStringLiteral("shift-phone"), QSize(400, 1500), shiftScreen, BlockKind::screen},
        {QStringLiteral("shift-cash-dialog"), QSize(460, 420), cashDialog, BlockKind::dialog},
        {QStringLiteral("shift-z-summary-desktop"), QSize(1000, 420), zSummary},
        {QStringLiteral("shift-z-summary-phone"), QSize(400, 640), zSummary},
        {QStringLiteral("settings-desktop"), QSize(1180, 760), settingsScreen, BlockKind::screen},
        {QStringLiteral("settings-tablet"), QSize(720, 1200), settingsScreen, BlockKind::screen},
        {QStringLiteral("settings-phone"), QSize(400, 1400), settingsScreen, BlockKind::screen},
    };
}

} // namespace pos::gallery
