// Printing and the drawer as the till's screens use them.
#include "pos_app/screens/till/screen_printing.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/platform/app_log.h"
#include "pos_app/state/app_log_provider.h"
#include "pos_app/state/error_message.h"
#include "pos_app/ui/snack_bar.h"

#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <string>
#include <utility>

namespace pos::app {

namespace {

// Where a road tells the cashier how printing went: the owner's snack bar while the owner is
// there, and the log for what is not the printer's. A road outlives the screen that started it,
// so the owner may be gone (null) from the start; the texts then speak the UI language.
class PrintReport {
public:
    PrintReport(QWidget* owner, Providers& providers)
        : m_owner(owner),
          m_l(owner ? AppLocalizations::of(owner) : lookupAppLocalizations(QLocale())),
          m_providers(providers)
    {
    }

    const AppLocalizations& l() const { return m_l; }
    // The owner now: null once it is gone.
    QWidget* owner() const { return m_owner; }

    void show(const QString& message) const
    {
        if (m_owner)
            SnackBar::of(m_owner)->showMessage(message);
    }

    // The printer's sentence, or unexpectedError for a failure that is not the printer's.
    void failed(const char* what, const std::exception_ptr& error) const
    {
        if (const auto printer = printerFailureMessage(m_l, error)) {
            show(*printer);
            return;
        }
        m_providers.read(appLogProvider)
            ->write(std::string("till: ") + what + ": " + describeFailure(error));
        show(errorMessage(m_l, error));
    }

    void drawerFailed(const std::exception_ptr& error) const
    {
        if (const auto printer = printerFailureMessage(m_l, error)) {
            show(m_l.drawerFailed(*printer));
            return;
        }
        failed("drawer failed", error);
    }

private:
    QPointer<QWidget> m_owner;
    AppLocalizations m_l;
    Providers& m_providers;
};

} // namespace

QCoro::Task<PrintOutcome> printDocument(QWidget* owner, Providers& providers, PrintRequest request,
                                        PrintOptions options)
{
    const PrintReport report(owner, providers);
    const std::shared_ptr<PrintRoad> road = providers.read(printRoadProvider);
    DocumentPrint done;
    try {
        done =
            co_await road->print(std::move(request), options.kickDrawer, report.l().localeName());
    } catch (...) {
        report.failed("print failed", std::current_exception());
        co_return PrintOutcome{};
    }
    if (done.drawerFailure)
        report.drawerFailed(done.drawerFailure);
    else if (done.printed && !options.quiet)
        report.show(report.l().printed());
    co_return PrintOutcome{.printed = done.printed, .drawerOpened = done.drawerOpened};
}

QCoro::Task<PrintOutcome> afterCashDocument(QWidget* owner, Providers& providers, bool openDrawer,
                                            std::optional<PrintRequest> request)
{
    const PrintReport report(owner, providers);
    AfterSalePrinting printing;
    try {
        printing = co_await afterSalePrinting(providers);
    } catch (...) {
        report.failed("printer settings unreadable", std::current_exception());
        co_return PrintOutcome{};
    }
    if (printing.autoPrint && request) {
        const PrintOptions options{.kickDrawer = openDrawer, .quiet = true};
        // Not `owner`: it may have been deleted during the wait above.
        co_return co_await printDocument(report.owner(), providers, std::move(*request), options);
    }
    if (!openDrawer || !printing.drawer)
        co_return PrintOutcome{};
    const std::shared_ptr<PrintRoad> road = providers.read(printRoadProvider);
    try {
        const bool opened = co_await road->openDrawer();
        co_return PrintOutcome{.drawerOpened = opened};
    } catch (...) {
        report.drawerFailed(std::current_exception());
    }
    co_return PrintOutcome{};
}

} // namespace pos::app
