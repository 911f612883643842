// Walks the gate's rows and swaps the screen when the answer changes.
#include "pos_app/shell/pos_gate.h"

#include "pos_app/data/local_database.h"
#include "pos_app/shell/database_problem_screen.h"
#include "pos_app/shell/gate_pages.h"
#include "pos_app/shell/routed_page.h"
#include "pos_app/shell/screen_table.h"
#include "pos_app/shell/till_status_screens.h"
#include "pos_app/state/account_providers.h"
#include "pos_app/state/device_stage.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/sync_controller.h"

#include "pos_app/ui/swap_page.h"

#include <QEvent>
#include <QStackedLayout>

namespace pos::app {
namespace {

bool isDatabaseOpenFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseOpenException&) {
        return true;
    } catch (...) {
        return false;
    }
}

QWidget* databaseProblemScreen(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseOpenException& failure) {
        auto* screen = new DatabaseProblemScreen(failure);
        screen->setObjectName(QStringLiteral("database-problem"));
        return screen;
    }
}

} // namespace

PosGate::PosGate(Providers& providers, std::function<QWidget*()> routedPage, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_routedPage(std::move(routedPage)),
      m_watch(this, providers, [this] { rebuild(); }), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("pos-gate"));
    rebuild();
}

QWidget* PosGate::currentScreen() const
{
    return m_stack->currentWidget();
}

void PosGate::rebuild()
{
    m_watch.restart();
    if (const std::optional<View> view = decide())
        show(*view);
}

// None: the stage is being computed again and the screen shown stays.
std::optional<PosGate::View> PosGate::decide()
{
    const auto& stage = m_watch.watch(deviceStageProvider);
    const DeviceStage* known = stage.dataOrNull();
    if (known && *known == DeviceStage::ready) {
        // Makes the sync controller the first time the till is ready; it then runs for good.
        if (!m_keepSyncAlive)
            m_keepSyncAlive = m_providers.listen(syncControllerProvider, [] {});
    } else {
        m_keepSyncAlive.reset();
    }
    if (known) {
        switch (*known) {
        case DeviceStage::unpaired:
            return View{Row::accountGate};
        case DeviceStage::unassigned:
            return View{Row::waitingForRegister};
        case DeviceStage::blocked:
            return View{Row::blocked};
        case DeviceStage::ready:
            return decideReady();
        }
    }
    if (stage.hasError())
        return View{isDatabaseOpenFailure(stage.errorValue()) ? Row::databaseProblem : Row::error,
                    stage.errorValue()};
    if (m_hasShown)
        return std::nullopt;
    return View{Row::loading};
}

PosGate::View PosGate::decideReady()
{
    const auto& staff = m_watch.watch(staffSessionProvider);
    if (!staff)
        return {Row::signIn};
    startNewPersonOnSell(staff->userId);
    const auto& shift = m_watch.watch(openShiftProvider);
    if (const auto* open = shift.dataOrNull()) {
        if (*open)
            return {Row::routedPage};
        if (m_watch.watch(managerSessionProvider) && !m_watch.watch(tillRequestedProvider))
            return {Row::businessHome};
        return {Row::openShift};
    }
    // A shift that cannot be read never loads: say so instead of loading for ever.
    if (shift.hasError())
        return {Row::error, shift.errorValue()};
    return {Row::loadingShift};
}

// The till is shared: the next person to sign in starts on Sell, not on the page the one before
// left (their settings, a sale's details). The same person coming back keeps their place.
void PosGate::startNewPersonOnSell(const std::string& userId)
{
    if (userId == m_lastStaffId)
        return;
    if (!m_lastStaffId.empty())
        m_providers.read(routerProvider)->go(QStringLiteral("/sell"));
    m_lastStaffId = userId;
}

void PosGate::show(const View& view)
{
    if (m_hasShown && view == m_shown)
        return;
    swapPage(*m_stack, make(view));
    m_shown = view;
    m_hasShown = true;
}

QWidget* PosGate::make(const View& view)
{
    switch (view.row) {
    case Row::accountGate:
        return makeScreen(QString::fromLatin1(screen_key::accountGate), m_providers);
    case Row::waitingForRegister:
        return makeScreen(QString::fromLatin1(screen_key::waitingForRegister), m_providers);
    case Row::blocked: {
        auto* screen = new BlockedScreen(m_providers);
        screen->setObjectName(QStringLiteral("blocked-screen"));
        return screen;
    }
    case Row::signIn:
        return makeScreen(QString::fromLatin1(screen_key::signIn), m_providers);
    case Row::businessHome:
        // Its pages scan as the routed pages do: a wedge scanner's code reaches their scan field
        // even while the focus is elsewhere.
        return wrapRoutedPage(
            makeScreen(QString::fromLatin1(screen_key::businessHome), m_providers), m_providers);
    case Row::openShift:
        return makeScreen(QString::fromLatin1(screen_key::openShift), m_providers);
    case Row::routedPage:
        return m_routedPage();
    case Row::databaseProblem:
        return databaseProblemScreen(view.error);
    case Row::error:
        return makeErrorCard(view.error, this);
    case Row::loadingShift:
        return new LoadingPage(Awaited::store, this);
    case Row::loading:
        return new LoadingPage(Awaited::stage, this);
    }
    return new QWidget;
}

void PosGate::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The gate's own pages take their texts when made; the other screens follow by themselves.
    const bool ownPage = m_shown.row == Row::error || m_shown.row == Row::loading ||
        m_shown.row == Row::loadingShift;
    if (event->type() == QEvent::LanguageChange && m_hasShown && ownPage) {
        m_hasShown = false;
        show(m_shown);
    }
}

} // namespace pos::app
