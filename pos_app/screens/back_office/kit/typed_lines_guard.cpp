// The question before typed lines are thrown away.
#include "pos_app/screens/back_office/kit/typed_lines_guard.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/page_stack.h"

#include <QPointer>

#include <memory>

namespace pos::app {
namespace {

// What the refresh check and the leave check share, held by both and by the question while it is
// open. Because there is one `asking` flag for both, a back request during a refresh's question
// does not open a second one. `providers` is a plain reference and must outlive the checks.
struct Guarded {
    QPointer<QWidget> screen;
    Providers& providers;
    std::function<bool()> writing;
    std::function<bool()> holdsTyped;
    bool asking = false;
};

// Runs `leave` once the person chose to discard, while the screen is still there.
QCoro::Task<> askThen(std::shared_ptr<Guarded> guarded, std::function<void()> leave)
{
    guarded->asking = true;
    const AppLocalizations l = AppLocalizations::of(guarded->screen);
    const bool discard = co_await confirmDialog(guarded->screen, l.managerDiscardLines(),
                                                {l.discard(), l.managerKeepLines()});
    // Cleared on either answer, so that after Keep the next request can ask again.
    guarded->asking = false;
    if (discard && guarded->screen)
        leave();
}

// True to go on at once; false when the write runs, a question is up, or one is asked now.
bool mayLeave(const std::shared_ptr<Guarded>& guarded, std::function<void()> leave)
{
    // Comes before the look at typed lines: a running write refuses even a form that holds none,
    // and without a question.
    if (guarded->asking || guarded->writing())
        return false;
    if (!guarded->holdsTyped())
        return true;
    // The caller gets its refusal at once; after Discard, it is `leave` that carries the request
    // out.
    startTask(guarded->screen, guarded->providers, askThen(guarded, std::move(leave)));
    return false;
}

} // namespace

void guardTypedLines(QWidget* screen, Providers& providers, ManagerLoaderBase* loader,
                     const ScreenWrite* write, std::function<bool()> holdsTyped)
{
    // A write already destroyed counts as not running.
    guardTypedLines(
        screen, providers, loader,
        [shown = QPointer<const ScreenWrite>(write)] { return shown && shown->running(); },
        std::move(holdsTyped));
}

void guardTypedLines(QWidget* screen, Providers& providers, ManagerLoaderBase* loader,
                     std::function<bool()> writing, std::function<bool()> holdsTyped)
{
    auto guarded = std::make_shared<Guarded>(
        Guarded{screen, providers, std::move(writing), std::move(holdsTyped)});
    if (loader)
        loader->setRefreshCheck([guarded, shown = QPointer(loader)] {
            // The refresh check is handed no way to go on, unlike the leave check below, so it
            // brings its own: reload the loader, if that still exists once the question is
            // answered.
            return mayLeave(guarded, [shown] {
                if (shown)
                    shown->reload();
            });
        });
    new PageLeaveCheck(screen, [guarded](std::function<void()> leave) {
        return mayLeave(guarded, std::move(leave));
    });
}

} // namespace pos::app
