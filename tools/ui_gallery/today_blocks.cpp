// Back-office home and today report blocks with a sample report; nothing asks a server.
#include "tools/ui_gallery/today_blocks.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/dashboard_screen.h"
#include "pos_app/screens/back_office/today/today_panel.h"
#include "pos_app/screens/back_office/today/today_view.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/shell/workspace_sidebar.h"
#include "pos_app/state/manager_session_notifier.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QHBoxLayout>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace pos::gallery {
namespace {

using namespace pos::app;

// A back-office client that is never ready: the home's figures stay loading.
void clientNeverReady(Providers& providers)
{
    providers.overrideWith(managerApiProvider,
                           FutureProvider<std::shared_ptr<const ManagerApi>>(
                               [](Ref) -> QCoro::Task<std::shared_ptr<const ManagerApi>> {
                                   // The wait is asynchronous, so the event loop keeps running and
                                   // the home can be drawn while its client is pending.
                                   co_await QCoro::sleepFor(std::chrono::hours(24));
                                   // Reached only after the 24 hours; it gives the coroutine a
                                   // result of the right type.
                                   co_return std::shared_ptr<const ManagerApi>();
                               }));
}

// Builds the home for a signed-in person with the given roles. The screen parts, the pending
// client and the session are all set on the providers first, because the dashboard is created from
// them at the end.
QWidget* home(Language language, std::vector<std::string> roles)
{
    auto* sample = new Sample(language);
    Providers& providers = sample->providers();
    installScreenParts(providers);
    clientNeverReady(providers);
    providers.notifier(managerSessionProvider)
        .adopt("corner", "token",
               {"u1", sampleText(language, "Amira Haddad", "أميرة حداد").toStdString(),
                "amira@corner.test", std::move(roles)});
    return sample->hold(new DashboardScreen(providers));
}

QWidget* ownerHome(Language language)
{
    return home(language, {"owner"});
}

QWidget* stockClerkHome(Language language)
{
    return home(language, {"stock_clerk"});
}

// Someone who is signed in but has an empty list of roles, which is not the same as having no
// session.
QWidget* noRoleHome(Language language)
{
    return home(language, {});
}

TodayReport sampleReport(Language language)
{
    const auto text = [language](const char* english, const char* arabic) {
        return sampleText(language, english, arabic).toStdString();
    };
    // The numbers agree with each other, so keep them so when changing one. The locations add up
    // to today's totals: 17 + 6 = 23 sales and 20460 + 7620 = 28080 net. The average is net
    // divided by sales, rounded down: 28080 / 23 gives 1220, and 24400 / 19 gives 1284. Best
    // sellers run from the highest amount to the lowest, with a tie at 4170.
    return TodayReport{
        .today =
            {.sales = 23, .returns = 1150, .returnsCount = 1, .net = 28080, .averageSale = 1220},
        .yesterday =
            {.sales = 19, .returns = 0, .returnsCount = 0, .net = 24400, .averageSale = 1284},
        .bestSellers =
            {
                {text("Paracetamol 500 mg", "باراسيتامول 500 ملغ"), core::Decimal::parse("14"),
                 4620},
                {text("Sun cream SPF 50 200 ml", "واقي شمس SPF 50"), core::Decimal::parse("3"),
                 4170},
                {text("Adhesive plasters, assorted 20", "لصقات طبية 20"), core::Decimal::parse("9"),
                 4170},
                {text("Ibuprofen 200 mg tablets 24", "إيبوبروفين 200 ملغ"),
                 core::Decimal::parse("7"), 3430},
                {text("Loose herbal tea, by weight", "شاي أعشاب بالوزن"),
                 core::Decimal::parse("0.250"), 640},
                {text("Lip balm", "مرطب شفاه"), core::Decimal::parse("1"), 390},
            },
        .locations = {{text("Main Street", "الشارع الرئيسي"), 17, 20460},
                      {text("Harbour Road", "طريق الميناء"), 6, 7620}},
    };
}

// The width is passed to the figures as a number, separate from the size the block is drawn at, so
// each caller has to give one that suits its block.
QWidget* figures(Language language, int width)
{
    auto* sample = new Sample(language);
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    return sample->hold(todayFigures(l, sampleReport(language), width));
}

QWidget* figuresWide(Language language)
{
    return figures(language, 1000);
}

QWidget* figuresNarrow(Language language)
{
    return figures(language, 560);
}

// The figures as the business home lays them out in the till's window of 1280: beside the
// sidebar of the till's shell and the account card.
QWidget* figuresBesideTheSidebar(Language language)
{
    constexpr int homeWidth = 1280 - WorkspaceSidebar::expandedWidth;
    // Takes 48 + 24 + 320 = 392 from the home's width. The figures then start at the sidebar plus
    // 24 and end at 912 of 1280, however wide the sidebar is, which leaves 368 for the account
    // card with 24 on either side.
    constexpr int figuresWidth = homeWidth - 2 * 24 - 24 - 320;
    // The figures are told the width of the whole home, then fixed to the narrower space they
    // really get, so their arrangement is tested where it is tightest.
    QWidget* shown = figures(language, homeWidth);
    shown->setFixedWidth(figuresWidth);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Empty space stands in for the sidebar and the home's left margin; neither the sidebar nor
    // the card is drawn.
    layout->addSpacing(WorkspaceSidebar::expandedWidth + 24);
    layout->addWidget(shown, 0, Qt::AlignTop);
    layout->addStretch(1);
    return row;
}

// Stacks both forms of the failure notice, with its flag true and false. The callbacks are empty,
// so pressing anything in them does nothing.
QWidget* figuresFailed(Language language)
{
    auto* sample = new Sample(language);
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    return sample->hold(column(
        {todayFiguresUnavailable(l, true, [] {}), todayFiguresUnavailable(l, false, [] {})}));
}

// The layout is given by the caller and not worked out from the width, so a block's size in the
// list has to suit the layout it asks for.
QWidget* report(Language language, SellLayout layout)
{
    auto* sample = new Sample(language);
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    return sample->hold(new TodayView(l, sampleReport(language), layout));
}

QWidget* reportDesktop(Language language)
{
    return report(language, SellLayout::desktop);
}

QWidget* reportPhone(Language language)
{
    return report(language, SellLayout::phone);
}

} // namespace

// The owner's home appears twice with one builder, at 1240 and at 560 wide, to show how it adapts.
// The block beside the sidebar also passes 1280 as a last value; it matches the width that its
// builder calculates with, so change them together.
QList<GalleryBlock> todayBlocks()
{
    return {
        {QStringLiteral("home-owner-wide"), QSize(1240, 1100), ownerHome, BlockKind::screen},
        {QStringLiteral("home-owner-narrow"), QSize(560, 1900), ownerHome},
        {QStringLiteral("home-stock-clerk"), QSize(1000, 1000), stockClerkHome},
        {QStringLiteral("home-no-role"), QSize(900, 700), noRoleHome},
        {QStringLiteral("home-figures-wide"), QSize(1000, 560), figuresWide},
        {QStringLiteral("home-figures-narrow"), QSize(560, 860), figuresNarrow},
        {QStringLiteral("home-figures-beside-sidebar"), QSize(1280, 720), figuresBesideTheSidebar,
         BlockKind::screen, 1280},
        {QStringLiteral("home-figures-failed"), QSize(720, 240), figuresFailed},
        {QStringLiteral("today-desktop"), QSize(1100, 640), reportDesktop},
        {QStringLiteral("today-phone"), QSize(400, 1400), reportPhone},
    };
}

} // namespace pos::gallery
