// The chart of accounts: loads the accounts, groups them under their types with code, kind and
// balance, and lets a manager of the books add one or switch one on or off.
#include "pos_app/screens/back_office/ledger/accounts_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/switch_icon.h"
#include "pos_app/screens/back_office/ledger/account_dialog.h"
#include "pos_app/screens/back_office/ledger/account_kind_label.h"
#include "pos_app/screens/back_office/ledger/ledger_writes.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/started_task.h"
#include "pos_core/money.h"
#include "pos_core/money_sum.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {
namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// The balance on the account's normal side, as the accounting home shows what is owed: the
// server keeps debits less credits, so a liability that is owed shows positive and only a
// balance on the wrong side shows negative, in the error colour. Beyond 64 bits when turned
// round, it shows as the server keeps it.
std::int64_t shownBalance(const LedgerAccount& account)
{
    // A liability kept as -5000 shows as 5000, and one kept as 200 shows as -200; an asset kept as
    // 5000 is shown unchanged.
    if (!creditNormal(account.accountClass()))
        return account.balance;
    return core::moneyNegated(account.balance).value_or(account.balance);
}

// The code first, left to right in every language, then the name.
QString titleOf(const LedgerAccount& account)
{
    // Without a code the name stands alone, with no gap before it.
    if (account.code.empty())
        return text(account.name);
    return ltrIsolated(text(account.code)) + QStringLiteral("  ") + text(account.name);
}

RowEntry accountRow(const AppLocalizations& l, const LedgerAccount& account,
                    const std::function<void(const LedgerAccount&)>& onSwitch, RowList* list)
{
    // An inactive account keeps its row and is only shown disabled. For an account the system
    // keeps, the second line says so in place of its kind.
    RowEntry row{.key = QStringLiteral("account-") + text(account.code),
                 .title = titleOf(account),
                 .subtitle = {account.systemKey ? l.accAutomatic() : kindLabel(account.subtype)},
                 .trailing = text(core::formatMoney(shownBalance(account))),
                 .disabled = !account.active};
    // Both conditions matter: an empty `onSwitch` means the viewer may not change accounts, and an
    // account with a system key gets no switch for anyone.
    if (onSwitch && !account.systemKey) {
        const QString key = QStringLiteral("account-switch-") + text(account.id);
        // The icon shows the present state while the tooltip names what a press will do: an active
        // account has the switch on and the tooltip for deactivating. The press keeps copies of
        // the callback and the account, because both are only references here and the row outlives
        // this call.
        row.actions.push_back({.key = key,
                               .icon = switchIcon(account.active, list->layoutDirection()),
                               .tooltip = account.active ? l.accDeactivate() : l.accActivate(),
                               .onPress = [onSwitch, account] { onSwitch(account); }});
    }
    return row;
}

} // namespace

// The groups come in the order of accountTypes(), and within a group the accounts keep the order
// in which they were passed. The list is made without a parent, so the caller has to place it.
QWidget* chartView(const AppLocalizations& l, const std::vector<LedgerAccount>& accounts,
                   std::function<void(const LedgerAccount&)> onSwitch)
{
    auto* list = new RowList(QStringLiteral("accounts"));
    std::vector<RowSection> groups;
    for (const AccountType& type : accountTypes()) {
        RowSection group{.key = QStringLiteral("accounts-") + text(type.word),
                         .title = accountTypeName(l, type.accountClass),
                         .keptWhenEmpty = true};
        for (const LedgerAccount& account : accounts)
            if (account.type == type.word)
                group.rows.push_back(accountRow(l, account, onSwitch, list));
        groups.push_back(std::move(group));
    }
    list->setSections(groups, {});
    return list;
}

// The loader fetches the accounts and has the chart built from them, while adding and switching
// both go through the one `m_write`, which is tied to that loader. Title and button texts are set
// last.
AccountsScreen::AccountsScreen(Providers& providers, bool canManage, QWidget* parent)
    : LedgerPage(parent), m_providers(providers), m_canManage(canManage)
{
    setObjectName(QStringLiteral("accounts-screen"));
    // Without the right to manage no button is made and `m_add` stays null, which retranslate()
    // passes over.
    if (canManage) {
        QPushButton* add = addButton("account-add");
        // `this->` is needed because the local button `add` hides the method of that name.
        connect(add, &QPushButton::clicked, this,
                [this] { startTask(this, m_providers, this->add()); });
        addAction(add);
        m_add = add;
    }
    m_loader = new ManagerLoader<std::vector<LedgerAccount>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<std::vector<LedgerAccount>>> {
            co_return co_await ledger_api::accounts(api);
        },
        [this](const std::vector<LedgerAccount>& accounts, std::function<void()>) {
            auto onSwitch = [this](const LedgerAccount& account) {
                startTask(this, m_providers, setActive(account));
            };
            // An empty function leaves every switch out of the chart. The lambda is wrapped
            // explicitly because a bare lambda and nullptr have no common type for the
            // conditional.
            return scrolledBody(chartView(AppLocalizations::of(this), accounts,
                                          m_canManage ? std::function(onSwitch) : nullptr));
        });
    body()->addWidget(m_loader);
    // Made after the loader because it takes the pointer to it. The button is looked up through
    // `m_add` at the time of asking, not stored now.
    m_write = ledgerWrite(this, providers, m_loader, [this] { return QList<QWidget*>{m_add}; });
    // Needs `m_add` to be set, or the button would stay without text. Called from this
    // constructor, it runs this class's own version, which a call from the base constructor could
    // not do.
    retranslate();
}

void AccountsScreen::retranslate()
{
    const AppLocalizations l = AppLocalizations::of(this);
    setTitle(l.accChart());
    if (auto* add = qobject_cast<QPushButton*>(m_add)) {
        add->setText(l.accAddAccount());
        add->setToolTip(l.accAddAccount());
    }
}

QCoro::Task<> AccountsScreen::add()
{
    // Shared by the two steps below: `first` fills it from the dialog and `call` sends it. It has
    // to be shared because nothing has been typed yet when both are created.
    const auto account = std::make_shared<ledger_api::NewAccount>();
    co_await m_write->run({.call = [account](const ManagerApi& api) -> QCoro::Task<> {
                               co_await ledger_api::addAccount(api, *account);
                           },
                           .first = [this, account]() -> QCoro::Task<bool> {
                               const auto typed = co_await askNewAccount(this);
                               // A cancelled dialog answers false and leaves the shared account
                               // unfilled.
                               if (!typed)
                                   co_return false;
                               *account = {typed->code.toStdString(), typed->name.toStdString(),
                                           typed->type, typed->kind};
                               co_return true;
                           }});
}

// Takes the account by value: the coroutine goes on after its caller has returned, when a
// reference into the loaded list might no longer hold.
QCoro::Task<> AccountsScreen::setActive(LedgerAccount account)
{
    co_await m_write->run({.call = [account](const ManagerApi& api) -> QCoro::Task<> {
        // Sends the state wanted, the opposite of the one loaded, not a request to flip. An
        // account shown as active is sent as false, even if someone else has switched it off
        // meanwhile.
        co_await ledger_api::setAccountActive(api, account.id, !account.active);
    }});
}

} // namespace pos::app
