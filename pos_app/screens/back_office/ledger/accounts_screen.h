// The chart of accounts: every account under its type's group, with its code, kind and
// balance; a manager of the books adds accounts and switches them on and off.
#pragma once

#include "pos_app/screens/back_office/ledger/ledger_page.h"
#include "pos_app/state/back_office_clients.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace pos::app {

class AppLocalizations;
class ManagerLoaderBase;
class Providers;
class ScreenWrite;

// The chart over loaded accounts ("accounts"): the five groups always headed, rows
// "account-<code>", and, with `onSwitch`, a switch "account-switch-<id>" on every account the
// system does not keep. Accounts of another type are left out.
QWidget* chartView(const AppLocalizations& l, const std::vector<LedgerAccount>& accounts,
                   std::function<void(const LedgerAccount&)> onSwitch);

class AccountsScreen : public LedgerPage {
    Q_OBJECT
public:
    AccountsScreen(Providers& providers, bool canManage, QWidget* parent = nullptr);

private:
    void retranslate() override;
    QCoro::Task<> add();
    QCoro::Task<> setActive(LedgerAccount account);

    Providers& m_providers;
    bool m_canManage;
    ManagerLoaderBase* m_loader;
    QPointer<QWidget> m_add;
    ScreenWrite* m_write;
};

} // namespace pos::app
