// Back-office writes and their failure texts.
#include "pos_app/screens/back_office/kit/run_call.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/ui/snack_bar.h"

#include <QPointer>
#include <QWidget>

namespace pos::app {
namespace {

// Holds `trigger` disabled for its own life, and gives it back enabled only when it was.
class DisabledWhileRunning {
public:
    explicit DisabledWhileRunning(QWidget* trigger)
        : m_trigger(trigger), m_wasEnabled(trigger && trigger->isEnabled())
    {
        if (m_trigger)
            m_trigger->setEnabled(false);
    }
    ~DisabledWhileRunning()
    {
        if (m_trigger && m_wasEnabled)
            m_trigger->setEnabled(true);
    }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    QPointer<QWidget> m_trigger;
    bool m_wasEnabled;
};

} // namespace

QCoro::Task<bool> runCall(QWidget* screen, Providers& providers, ManagerCall call, QString done,
                          QWidget* trigger)
{
    const QPointer<QWidget> shown(screen);
    const DisabledWhileRunning held(trigger);
    std::exception_ptr failure;
    try {
        const auto api = co_await awaitData(providers, managerApiProvider);
        co_await call(*api);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (shown)
            showAccountingError(shown, failure);
        co_return false;
    }
    if (shown && !done.isEmpty())
        SnackBar::of(shown)->showMessage(done);
    co_return true;
}

void showAccountingError(QWidget* widget, std::exception_ptr error)
{
    SnackBar::of(widget)->showMessage(accountingError(AppLocalizations::of(widget), error));
}

} // namespace pos::app
