// The accounting periods.
#include "pos_app/screens/back_office/ledger/periods_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/date_field.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/rows_of.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/ledger/ledger_dates.h"
#include "pos_app/screens/back_office/ledger/ledger_values.h"
#include "pos_app/screens/back_office/ledger/ledger_writes.h"
#include "pos_app/screens/till/till_widgets.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/ui/themed_text.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

constexpr int dateFieldWidth = 160;

bool isClosed(const Json& period)
{
    return fieldText(period, "status") == QStringLiteral("closed");
}

} // namespace

QWidget* periodsView(const AppLocalizations& l, const std::vector<Json>& periods,
                     ReopenPeriod onReopen)
{
    auto* list = new RowList(QStringLiteral("periods"));
    std::vector<RowEntry> rows;
    for (const Json& period : periods) {
        const QString id = fieldText(period, "id");
        RowEntry row{
            .key = QStringLiteral("period-") + id,
            .title = fieldText(period, "name"),
            .subtitle = {ltrIsolated(fieldText(period, "starts_on") + QStringLiteral(" \u2013 ") +
                                     fieldText(period, "ends_on"))},
            .trailing = isClosed(period) ? l.accClosed() : l.accOpen()};
        if (onReopen && isClosed(period)) {
            const QString key = QStringLiteral("period-reopen-") + id;
            row.trailing.clear();
            row.actions.push_back(
                {.key = key,
                 .tooltip = l.accReopen(),
                 .onPress = [onReopen, period, list,
                             key] { onReopen(period, list->findChild<QWidget*>(key)); },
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
    m_loader = new ManagerLoader<std::vector<Json>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<std::vector<Json>>> {
            co_return rowsOf(co_await api.getJson(QStringLiteral("accounting/periods")));
        },
        [this](const std::vector<Json>& periods, std::function<void()>) {
            ReopenPeriod onReopen;
            if (m_canManage)
                onReopen = [this](const Json& period, QWidget* trigger) {
                    startDetached(reopen(period, trigger));
                };
            return scrolledBody(periodsView(AppLocalizations::of(this), periods, onReopen));
        });
    body()->addWidget(m_loader, 1);
    retranslate();
}

QWidget* PeriodsScreen::rangeRow()
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* row = new QWidget;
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
    m_close = new QPushButton;
    m_close->setObjectName(QStringLiteral("period-close"));
    m_close->setProperty("variant", QStringLiteral("filled"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, [this] { startDetached(close()); });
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
    const QPointer<PeriodsScreen> self(this);
    const QString from = m_from;
    const QString to = m_to;
    // Held while the question is open too, so one press asks once and sends once.
    m_close->setEnabled(false);
    const AppLocalizations l = AppLocalizations::of(this);
    const bool sure =
        co_await confirmDialog(this, l.accClosePeriodConfirm({.from = from, .to = to}),
                               {l.accClosePeriod(), l.confirmNotYet()});
    if (!self)
        co_return;
    m_close->setEnabled(true);
    if (!sure)
        co_return;
    co_await writeThenReload(
        this, m_providers, m_loader,
        [from, to](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(
                QStringLiteral("accounting/periods/close"),
                Json{{"starts_on", from.toStdString()}, {"ends_on", to.toStdString()}});
        },
        m_close);
}

QCoro::Task<> PeriodsScreen::reopen(Json period, QWidget* trigger)
{
    const QPointer<PeriodsScreen> self(this);
    const QPointer<QWidget> button(trigger);
    const auto reason = co_await askText(this, AppLocalizations::of(this).accReopenWhy());
    if (!reason || !self || !button)
        co_return;
    co_await writeThenReload(
        this, m_providers, m_loader,
        [id = fieldText(period, "id").toStdString(),
         why = reason->toStdString()](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(ManagerApi::resourcePath(QStringLiteral("accounting/periods/"),
                                                           id, QStringLiteral("/reopen")),
                                  Json{{"reason", why}});
        },
        button);
}

} // namespace pos::app
