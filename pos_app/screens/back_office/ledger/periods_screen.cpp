// The accounting periods: lists them open or closed, closes a range of days (the month before
// today at first) and reopens a closed period with a reason.
#include "pos_app/screens/back_office/ledger/periods_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/date_field.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/reason_first.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/ledger/ledger_dates.h"
#include "pos_app/screens/back_office/ledger/ledger_writes.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {
namespace {

constexpr int dateFieldWidth = 160;

QString stateOf(const AppLocalizations& l, const AccountingPeriod& period)
{
    return period.closed() ? l.accClosed() : l.accOpen();
}

} // namespace

QWidget* periodsView(const AppLocalizations& l, const std::vector<AccountingPeriod>& periods,
                     ReopenPeriod onReopen)
{
    auto* list = new RowList(QStringLiteral("periods"));
    std::vector<RowEntry> rows;
    for (const AccountingPeriod& period : periods) {
        const QString id = QString::fromStdString(period.id);
        RowEntry row{
            .key = QStringLiteral("period-") + id,
            .title = period.name,
            .subtitle = {ltrIsolated(period.startsOn + QStringLiteral(" \u2013 ") + period.endsOn)},
            .trailing = stateOf(l, period)};
        if (onReopen && period.closed()) {
            row.trailing.clear();
            row.actions.push_back({.key = QStringLiteral("period-reopen-") + id,
                                   .tooltip = l.accReopen(),
                                   .onPress = [onReopen, period] { onReopen(period); },
                                   .text = l.accReopen()});
        }
        rows.push_back(std::move(row));
    }
    list->setRows(rows, {});
    return list;
}

PeriodsScreen::PeriodsScreen(Providers& providers, bool canManage, QWidget* parent)
    : LedgerPage(parent), m_providers(providers), m_canManage(canManage),
      m_help(
          new ThemedText({}, TextRole::bodyMedium, ColorRef::role(&ColorScheme::onSurfaceVariant)))
{
    setObjectName(QStringLiteral("periods-screen"));
    const auto [from, to] = previousMonth(localToday(providers));
    m_from = isoDate(from);
    m_to = isoDate(to);
    m_help->setObjectName(QStringLiteral("periods-help"));
    m_help->setMaxLines(0);
    auto* top = new QWidget;
    auto* column = new QVBoxLayout(top);
    column->setContentsMargins(24, 0, 24, 8);
    column->setSpacing(12);
    column->addWidget(m_help);
    if (canManage)
        column->addWidget(rangeRow());
    body()->addWidget(top);
    m_loader = new ManagerLoader<std::vector<AccountingPeriod>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<std::vector<AccountingPeriod>>> {
            co_return co_await ledger_api::periods(api);
        },
        [this](const std::vector<AccountingPeriod>& periods, std::function<void()>) {
            ReopenPeriod onReopen;
            if (m_canManage)
                onReopen = [this](const AccountingPeriod& period) {
                    startTask(this, m_providers, reopen(period));
                };
            return scrolledBody(periodsView(AppLocalizations::of(this), periods, onReopen));
        });
    body()->addWidget(m_loader, 1);
    // The range and its button are held with the list: a close and a reopen never run at once.
    m_write = ledgerWrite(this, providers, m_loader, [this] {
        QList<QWidget*> held;
        if (m_range)
            held << m_range;
        return held;
    });
    retranslate();
}

QWidget* PeriodsScreen::rangeRow()
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* row = new QWidget;
    m_range = row;
    auto* across = new QHBoxLayout(row);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(12);
    const auto dateField = [&](const char* key, const QString& label, QString& value) {
        auto* field =
            new DateField(label, value, [&value](const QString& picked) { value = picked; });
        field->setObjectName(QString::fromLatin1(key));
        QWidget* captionedField = captioned(label, field);
        captionedField->setFixedWidth(dateFieldWidth);
        across->addWidget(captionedField, 0, Qt::AlignBottom);
    };
    dateField("period-from", l.accFrom(), m_from);
    dateField("period-to", l.accTo(), m_to);
    m_close = themedButton(QStringLiteral("period-close"), QString(), ButtonLook::filled);
    connect(m_close, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, close()); });
    across->addWidget(m_close, 0, Qt::AlignBottom);
    across->addStretch(1);
    return row;
}

void PeriodsScreen::retranslate()
{
    const AppLocalizations l = AppLocalizations::of(this);
    setTitle(l.accPeriods());
    m_help->setText(l.accPeriodsHelp());
    if (m_close)
        m_close->setText(l.accClosePeriod());
}

QCoro::Task<> PeriodsScreen::close()
{
    // The range shown at the press, asked about and sent as it is.
    const QString from = m_from;
    const QString to = m_to;
    co_await m_write->run(
        {.call = [from, to](const ManagerApi& api) -> QCoro::Task<> {
             co_await ledger_api::closePeriod(api, from.toStdString(), to.toStdString());
         },
         .first = [this, from, to]() -> QCoro::Task<bool> {
             const AppLocalizations l = AppLocalizations::of(this);
             co_return co_await confirmDialog(this,
                                              l.accClosePeriodConfirm({.from = from, .to = to}),
                                              {l.accClosePeriod(), l.confirmNotYet()});
         }});
}

QCoro::Task<> PeriodsScreen::reopen(AccountingPeriod period)
{
    const auto reason = std::make_shared<std::string>();
    co_await m_write->run(
        {.call = [id = period.id, reason](const ManagerApi& api) -> QCoro::Task<> {
             co_await ledger_api::reopenPeriod(api, id, *reason);
         },
         .first = reasonFirst(this, AppLocalizations::of(this).accReopenWhy(), reason)});
}

} // namespace pos::app
