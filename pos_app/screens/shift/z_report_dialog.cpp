// The Z report dialog: the summary, with its own title and print button, and "OK".
#include "pos_app/screens/shift/z_report_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/shift/z_report_summary.h"

#include <QVBoxLayout>

namespace pos::app {

namespace {

constexpr int contentWidth = 560;

} // namespace

// The summary names the report itself, so the dialog's own title takes no room.
ZReportDialog::ZReportDialog(QWidget* owner, Providers& providers, ClosedShift shift)
    : ResultDialog(owner, QString(), contentWidth)
{
    setObjectName(QStringLiteral("z-report-dialog"));
    content()->addWidget(new ZReportSummary(providers, std::move(shift)));
    addAction(AppLocalizations::of(owner).ok(), "z-report-ok", true, [this] { finish(true); });
}

} // namespace pos::app
