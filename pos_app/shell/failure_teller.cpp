// Tells a started task's failure in the snack bar.
#include "pos_app/shell/failure_teller.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/snack_bar.h"

#include <QWidget>

namespace pos::app {

// The object that owns the failed task leads to the snack bar: as a widget it supplies both the
// language of the message and the place where it is shown.
void installFailureTeller(Providers& providers)
{
    providers.overrideWith(failureTellerProvider, Provider<FailureTeller>([](Ref) {
                               return FailureTeller(
                                   [](QObject& owner, const std::exception_ptr& error) {
                                       // An owner that is not a widget makes the cast null, and
                                       // then nothing is shown.
                                       if (auto* widget = qobject_cast<QWidget*>(&owner))
                                           SnackBar::of(widget)->showMessage(
                                               errorMessage(AppLocalizations::of(widget), error));
                                   });
                           }));
}

} // namespace pos::app
