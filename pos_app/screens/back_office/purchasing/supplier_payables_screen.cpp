// The supplier payables screen: loads what is owed as the server ages it, shows the totals and
// each supplier's part, and pays any of them.
#include "pos_app/screens/back_office/purchasing/supplier_payables_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/purchasing/supplier_payment.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money_sum.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// What of an account is past due: nothing for one in credit; none when 64 bits do not hold it.
std::optional<std::int64_t> overdueOf(const Payables::Owed& owed)
{
    const auto overdue = core::moneyDifference(owed.total, owed.notDue);
    return overdue ? std::optional(std::max<std::int64_t>(*overdue, 0)) : std::nullopt;
}

// The past due of all accounts: a credit with one supplier pays nothing owed to another.
std::optional<std::int64_t> overdueOf(const Payables& owed)
{
    if (owed.suppliers.empty())
        return overdueOf(owed.totals);
    std::optional<std::int64_t> overdue = 0;
    for (const Payables::Owed& supplier : owed.suppliers) {
        const auto part = overdueOf(supplier);
        overdue = part ? core::moneySum(overdue, *part) : std::nullopt;
    }
    return overdue;
}

// A figure past the limit is a dash, never a sum wrapped round to a wrong one.
QString overdueText(const AppLocalizations& l, const std::optional<std::int64_t>& overdue)
{
    return l.opsOverdue(
        ltrIsolated(overdue ? formattedAmount(*overdue) : QStringLiteral("\u2014")));
}

} // namespace

SupplierPayablesScreen::SupplierPayablesScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("supplier-payables-screen"));
    m_loader = new ManagerLoader<Payables>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<Payables>> {
            co_return co_await purchasing_api::payables(api);
        },
        [this](const Payables& owed, std::function<void()>) {
            return scrolledBody(payables(owed), unpadded());
        });
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).opsPayables(),
                                  QList<QWidget*>{reloadButton(m_loader)})
                            .body;
    body->addWidget(m_loader, 1);
    // Every "Pay" waits for the figures a payment leaves: the old ones would offer the old total.
    m_write = new ScreenWrite(
        this, providers, [this] { return QList<QWidget*>{m_loader}; }, m_loader);
}

QWidget* SupplierPayablesScreen::payables(const Payables& owed)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(8);
    auto* total =
        new ThemedText(l.opsOwedTotal(shownAmount(owed.totals.total)), TextRole::titleMedium);
    total->setObjectName(QStringLiteral("payables-total"));
    column->addWidget(total);
    auto* overdue = new ThemedText(overdueText(l, overdueOf(owed)), TextRole::bodySmall,
                                   ColorRef::role(&ColorScheme::onSurfaceVariant));
    overdue->setObjectName(QStringLiteral("payables-overdue"));
    column->addWidget(overdue);

    std::vector<RowEntry> rows;
    for (const Payables::Owed& supplier : owed.suppliers) {
        const QString name = QString::fromStdString(supplier.name);
        const QString key = QStringLiteral("payable-") + name;
        const QString payKey = key + QStringLiteral("-pay");
        RowEntry row{.key = key,
                     .title = name,
                     .subtitle = {overdueText(l, overdueOf(supplier))},
                     .trailing = formattedAmount(supplier.total),
                     .chevron = false};
        // A supplier in credit after a return is owed nothing to pay.
        if (supplier.total >= 1)
            row.actions = {
                {.key = payKey,
                 .tooltip = l.opsPay(),
                 .onPress = [this, supplier] { startTask(this, m_providers, pay(supplier)); },
                 .text = l.opsPay()}};
        rows.push_back(std::move(row));
    }
    auto* list = new RowList(QStringLiteral("payables"));
    list->setRows(rows, l.opsNothingOwed());
    column->addWidget(list);
    column->addStretch(1);
    return page;
}

QCoro::Task<> SupplierPayablesScreen::pay(Payables::Owed supplier)
{
    co_await m_write->run(supplierPayment(this,
                                          {.supplierId = supplier.supplierId,
                                           .title = AppLocalizations::of(this).opsPaySupplier(
                                               nameIsolated(QString::fromStdString(supplier.name))),
                                           .owed = supplier.total,
                                           .formName = QStringLiteral("pay"),
                                           .methodChosen = true}));
}

} // namespace pos::app
