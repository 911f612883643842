// The recording print road.
#include "tests/support/print_recorder.h"

namespace pos::test {

// Stands in for the container's print road, keeping requests in memory instead of printing them.
// The provider and the caller of installIn share one recorder, so a test sets failures and reads
// results through the pointer it got back.
std::shared_ptr<PrintRecorder> PrintRecorder::installIn(app::Providers& providers)
{
    auto recorder = std::make_shared<PrintRecorder>();
    // The factory captures the pointer, so each time it runs it hands out this same recorder.
    providers.overrideWith(
        app::printRoadProvider,
        app::Provider<std::shared_ptr<app::PrintRoad>>(
            [recorder](app::Ref) -> std::shared_ptr<app::PrintRoad> { return recorder; }));
    return recorder;
}

QCoro::Task<app::DocumentPrint> PrintRecorder::print(app::PrintRequest request, bool kickDrawer,
                                                     QString language)
{
    prints.push_back(Print{std::move(request), kickDrawer, std::move(language)});
    if (printFailure)
        std::rethrow_exception(printFailure);
    app::DocumentPrint done{.printed = hasDocument};
    // A drawer failure here goes into the result and the print still succeeds. The kick does not
    // count in drawerOpenings.
    if (hasDocument && kickDrawer) {
        done.drawerFailure = drawerFailure;
        done.drawerOpened = !drawerFailure;
    }
    co_return done;
}

QCoro::Task<bool> PrintRecorder::openDrawer()
{
    // Counted before the throw, so failed openings count too.
    ++drawerOpenings;
    if (drawerFailure)
        std::rethrow_exception(drawerFailure);
    co_return true;
}

std::vector<app::SaleReceipt> PrintRecorder::saleReceipts() const
{
    std::vector<app::SaleReceipt> receipts;
    for (const Print& print : prints) {
        if (const auto* receipt = std::get_if<app::SaleReceipt>(&print.request))
            receipts.push_back(*receipt);
    }
    return receipts;
}

} // namespace pos::test
