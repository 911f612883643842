// The table of screens. Each screen's include and row go under the comment line that names its
// key, so that screens added on different branches never touch the same lines.
#include "pos_app/shell/screen_table.h"

// The screens' headers, each under its key (empty until its screen exists).
// account-gate
// waiting-for-register
// sign-in
// business-home
// open-shift
// dashboard
// sell
// sales
// quotations
#include "pos_app/screens/quotations/quotations_screen.h"
// shift
// settings
// modules

#include <QWidget>

namespace pos::app {
namespace {

ScreenTable registeredScreens()
{
    return {{
        // The gate's full screens.
        // account-gate: pairing the till with a business (AccountGate)
        // waiting-for-register: the till waits for a register (WaitingForRegisterScreen)
        // sign-in: staff PIN sign-in (SignInScreen)
        // business-home: a manager's home before a shift is open (BusinessHome)
        // open-shift: opening a shift (OpenShiftScreen)
        // The till's destinations.
        // dashboard: the business dashboard (DashboardScreen)
        // sell: selling (SellScreen)
        // sales: the sales history (SalesScreen)
        // quotations: the quotation list (QuotationsScreen)
        {screen_key::quotations, construct<QuotationsScreen>},
        // shift: the open shift and its close (ShiftScreen)
        // settings: the till's settings hub (SettingsScreen)
        // The back-office modules, "module-" and the module id.
        // module-today ... module-business: see the module catalogue
    }};
}

} // namespace

const Provider<ScreenTable> screenTableProvider([](Ref) { return registeredScreens(); });

QString moduleScreenKey(const QString& moduleId)
{
    return QStringLiteral("module-") + moduleId;
}

QWidget* makeScreen(const QString& key, Providers& providers, QWidget* parent)
{
    const auto& table = providers.read(screenTableProvider).factories;
    if (auto found = table.find(key); found != table.end() && found->second)
        return found->second(providers, parent);
    auto* page = new QWidget(parent);
    page->setObjectName(key);
    return page;
}

} // namespace pos::app
