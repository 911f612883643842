// The screen write: the hold, the key, the lost answer and the failure's text, once.
#include "pos_app/screens/back_office/kit/screen_write.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/platform/first_outcome.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/common/click_through_guard.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/state/request_key.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/snack_bar.h"

#include <QApplication>

namespace pos::app {
namespace {

// Waits until `loader` has shown the outcome of its load, or is gone.
QCoro::Task<> settledOrGone(QPointer<ManagerLoaderBase> loader)
{
    if (!loader || !loader->loading())
        co_return;
    auto settled = FirstOutcome<bool>::make();
    const auto shown =
        QObject::connect(loader, &ManagerLoaderBase::settled, [settled] { settled->report(true); });
    const auto gone =
        QObject::connect(loader, &QObject::destroyed, [settled] { settled->report(false); });
    co_await *settled;
    QObject::disconnect(shown);
    QObject::disconnect(gone);
}

} // namespace

QString writeFailureText(const AppLocalizations& l, const std::exception_ptr& failure,
                         bool writeAnswered)
{
    return writeMayBeRecorded(failure, writeAnswered) ? l.managerMaybeRecorded()
                                                      : accountingError(l, failure);
}

ScreenWrite::ScreenWrite(QWidget* screen, Providers& providers,
                         std::function<QList<QWidget*>()> held, ManagerLoaderBase* loader)
    : QObject(screen), m_screen(screen), m_providers(providers), m_held(std::move(held)),
      m_startOver()
{
    ClickThroughGuard::install();
    setLoader(loader);
    // Leaving while the write is held waits for it: its outcome is told on this page.
    new PageLeaveCheck(this, [this](const std::function<void()>&) { return !m_running; });
}

void ScreenWrite::setLoader(ManagerLoaderBase* loader)
{
    m_loader = loader;
    if (!loader) {
        m_startOver = nullptr;
        return;
    }
    m_startOver = [shown = QPointer(loader)]() -> ManagerLoaderBase* {
        if (shown)
            shown->restart();
        return shown;
    };
}

void ScreenWrite::setStartOver(std::function<ManagerLoaderBase*()> startOver)
{
    m_loader = nullptr;
    m_startOver = std::move(startOver);
}

void ScreenWrite::setRecordedShownBy(std::function<QWidget*()> recorded)
{
    m_recorded = std::move(recorded);
}

void ScreenWrite::tellTaken(const QString& text)
{
    if (!m_recorded) {
        SnackBar::of(m_screen)->showMessage(text);
        return;
    }
    SnackBar::of(m_screen)->showMessage(text, AppLocalizations::of(m_screen).managerShowRecorded(),
                                        [screen = m_screen, recorded = m_recorded] {
                                            if (screen)
                                                push(screen, recorded());
                                        });
}

const std::string& ScreenWrite::key()
{
    if (m_key.empty())
        m_key = newRequestKey();
    return m_key;
}

ManagerLoaderBase* ScreenWrite::restartShowingForm()
{
    QList<QWidget*> inside{m_screen};
    if (m_held)
        inside << m_held();
    for (QWidget* widget : inside)
        for (QWidget* around = widget; around; around = around->parentWidget())
            if (auto* loader = qobject_cast<ManagerLoaderBase*>(around)) {
                loader->restart();
                return loader;
            }
    return nullptr;
}

void ScreenWrite::hold()
{
    m_running = true;
    m_disabled.clear();
    m_focused = nullptr;
    QWidget* focus = QApplication::focusWidget();
    // Only a focus inside what the reload builds again is lost with it; one outside (a scan
    // field above the list) stays and comes back below.
    m_place =
        m_loader && focus && m_loader->isAncestorOf(focus) ? m_loader->placeShown() : std::nullopt;
    for (QWidget* control : m_held ? m_held() : QList<QWidget*>()) {
        if (!control || !control->isEnabled())
            continue;
        // Let go of the focus first: a disabled widget would hand it to the next one, and a
        // scroll area around them would scroll to that one.
        if (focus && (focus == control || control->isAncestorOf(focus))) {
            m_focused = focus;
            focus->clearFocus();
            m_focusLeftTo = QApplication::focusWidget();
        }
        control->setEnabled(false);
        m_disabled.append(control);
    }
}

void ScreenWrite::release()
{
    m_running = false;
    m_place.reset();
    for (const QPointer<QWidget>& control : std::exchange(m_disabled, {}))
        if (control)
            control->setEnabled(true);
    // The focus comes back where it was when nothing else took it meanwhile, or when the window
    // has none (a dialog that asked first handed it back to a control still disabled).
    if (!m_focused || !m_focused->isEnabled())
        return;
    if (QApplication::focusWidget() == m_focusLeftTo.data() || !m_focused->window()->focusWidget())
        m_focused->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<bool> ScreenWrite::run(Write write)
{
    if (m_running)
        co_return false;
    hold();
    // Held from here, in the same turn as the press: a second press finds every control
    // disabled. The rest runs in a frame that outlives this object.
    co_return co_await runHeld(QPointer(this), std::move(write));
}

QCoro::Task<bool> ScreenWrite::runHeld(QPointer<ScreenWrite> self, Write write)
{
    struct Release {
        QPointer<ScreenWrite> write;
        ~Release()
        {
            if (write)
                write->release();
        }
    } const release{self};
    if (write.first) {
        bool goOn = false;
        std::exception_ptr unasked;
        try {
            goOn = co_await write.first();
        } catch (...) {
            unasked = std::current_exception();
        }
        if (!self || !self->m_screen)
            co_return false;
        if (unasked) {
            const QString text = accountingError(AppLocalizations::of(self->m_screen), unasked);
            if (write.tell)
                write.tell(text);
            else
                SnackBar::of(self->m_screen)->showMessage(text);
        }
        if (!goOn || unasked)
            co_return false;
    }
    Providers& providers = self->m_providers;
    const std::string key = self->key();
    std::exception_ptr failure;
    std::optional<ManagerApi> keyed;
    try {
        const auto api = co_await awaitData(providers, managerApiProvider);
        keyed.emplace(api->withWriteKey(key));
        co_await write.call(*keyed);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool answered = keyed && keyed->writeAnswered();
    if (!self || !self->m_screen)
        co_return false;
    QWidget* screen = self->m_screen;
    const AppLocalizations l = AppLocalizations::of(screen);
    const bool uncertain = failure && writeMayBeRecorded(failure, answered);
    // An earlier try of this write was recorded as it was then: what the server holds is shown
    // as after a lost answer, and the next press is a new write.
    const bool taken = failure && keyTakenByEarlierTry(failure);
    // The key stays while the outcome is unknown, and after a refusal of a later request whose
    // earlier ones were recorded (a press again repeats those).
    if (!uncertain && !(failure && answered && !taken))
        self->m_key.clear();
    if (failure) {
        const QString text = writeFailureText(l, failure, answered);
        // A form's own error line may go with the loading again that follows a taken key.
        if (taken)
            self->tellTaken(text);
        else if (write.tell)
            write.tell(text);
        else
            SnackBar::of(screen)->showMessage(text);
        // A definite refusal leaves the screen as it is, for another try; a lost answer shows
        // what the server holds now.
        if (!uncertain && !taken)
            co_return false;
    } else {
        if (!write.done.isEmpty())
            SnackBar::of(screen)->showMessage(write.done);
        if (write.succeeded)
            write.succeeded();
    }
    if (self && self->m_startOver && (failure || write.reloadOnSuccess)) {
        if (self->m_loader && self->m_place)
            self->m_loader->keepPlace(*self->m_place);
        co_await settledOrGone(self->m_startOver());
    } else if (self && taken && !self->m_recorded) {
        co_await settledOrGone(self->restartShowingForm());
    }
    co_return !failure && self && self->m_screen;
}

} // namespace pos::app
