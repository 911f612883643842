// The count screen: the loaded count, its fields and its steps.
#include "pos_app/screens/back_office/stock/stock_count_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_widgets.h"
#include "pos_app/screens/back_office/kit/disabled_while_running.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/rows_of.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/kit/variant_picker.h"
#include "pos_app/screens/back_office/stock/quantity_field.h"
#include "pos_app/screens/back_office/stock/stock_texts.h"
#include "pos_app/screens/till/till_icons.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace pos::app {
namespace {

QString countedFigure(const StockCountLine& line)
{
    const QString counted = qty(line.counted);
    if (line.difference.is_null())
        return counted;
    return counted + QStringLiteral(" (") + qty(line.difference) + QStringLiteral(")");
}

QString fieldKey(const std::string& variantId)
{
    return QStringLiteral("count-") + QString::fromStdString(variantId);
}

} // namespace

StockCountScreen::StockCountScreen(Providers& providers, std::string countId, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_countId(std::move(countId))
{
    setObjectName(QStringLiteral("stock-count"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).invCounts()).body;
    m_loader = new ManagerLoader<CountSheet>(
        providers,
        [id = m_countId](const ManagerApi& api) -> QCoro::Task<std::optional<CountSheet>> {
            const Json answer =
                co_await api.getJson(ManagerApi::resourcePath(QStringLiteral("stock-counts/"), id));
            co_return countSheetOf(dataObjectOf(answer));
        },
        [this](const CountSheet& sheet, std::function<void()>) { return sheetView(sheet); });
    body->addWidget(m_loader, 1);
}

QWidget* StockCountScreen::sheetView(const CountSheet& sheet)
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_texts.take(sheet);
    auto* heading =
        paragraph(RowList::joinedSubtitle({sheet.number, sheet.location}), TextRole::titleLarge);
    heading->setObjectName(QStringLiteral("count-heading"));
    auto* status = paragraph(countStatusName(l, sheet.status));
    status->setObjectName(QStringLiteral("count-status"));

    std::vector<RowEntry> rows;
    for (const StockCountLine& line : sheet.lines) {
        RowEntry row{.key = QStringLiteral("count-line-") + QString::fromStdString(line.variantId),
                     .title = line.name,
                     .subtitle = {l.invExpected(qty(line.expected))}};
        if (sheet.isOpen())
            row.control = [this, line] { return lineField(line); };
        else
            row.trailing = countedFigure(line);
        rows.push_back(std::move(row));
    }
    auto* lines = new RowList(QStringLiteral("count-lines"));
    lines->setRows(rows, l.invNoStock());

    QList<QWidget*> parts{heading, status, lines};
    m_actions = nullptr;
    if (sheet.isOpen())
        parts << (m_actions = actionRow());
    if (m_focusAfterLoad)
        focusLater(*std::exchange(m_focusAfterLoad, std::nullopt));
    else if (!m_shownOnce && sheet.isOpen() && !sheet.lines.empty())
        focusLater(sheet.lines.front().variantId);
    m_shownOnce = true;
    return scrolledBody(parts, centredColumn(720));
}

QWidget* StockCountScreen::lineField(const StockCountLine& line)
{
    QLineEdit* field =
        quantityField(fieldKey(line.variantId), AppLocalizations::of(this).invCounted(),
                      m_texts.text(line.variantId), false);
    connect(field, &QLineEdit::textEdited, this,
            [this, id = line.variantId](const QString& text) { m_texts.setText(id, text); });
    return field;
}

QWidget* StockCountScreen::actionRow()
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* row = new QWidget;
    auto* flow = new FlowLayout(8, 8, false, row);
    const auto add = [&](const char* key, const QString& text, const char* variant,
                         QCoro::Task<> (StockCountScreen::*step)()) {
        QPushButton* button = actionButton(QString::fromLatin1(key), text, variant);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, step] { startDetached((this->*step)()); });
        flow->addWidget(button);
        return button;
    };
    setButtonGlyph(add("count-add", l.opsAddItem(), "outlined", &StockCountScreen::addItem),
                   TillGlyph::plus);
    add("count-save", l.invSaveForLater(), "outlined", &StockCountScreen::saveForLater);
    add("count-complete", l.invCompleteCount(), "filled", &StockCountScreen::complete);
    add("count-cancel", l.invCancelCount(), "text", &StockCountScreen::cancelCount);
    return row;
}

void StockCountScreen::focusLater(const std::string& variantId, int turns)
{
    QMetaObject::invokeMethod(
        this,
        [self = QPointer(this), variantId, turns] {
            if (!self)
                return;
            auto* field = self->findChild<QLineEdit*>(fieldKey(variantId));
            if (!field)
                return;
            // The keys go to this window again after a dialog, where no window manager gives
            // it back its activation; until the dialog has gone its close may still hand the
            // focus back to the field that had it before, so it is taken for a few turns.
            self->activateWindow();
            if (!field->hasFocus()) {
                field->setFocus();
                field->selectAll();
            }
            if (turns > 0)
                self->focusLater(variantId, turns - 1);
        },
        Qt::QueuedConnection);
}

QCoro::Task<bool> StockCountScreen::save(std::optional<std::string> added)
{
    const Json lines = m_texts.lines(added);
    if (lines.empty())
        co_return true;
    const Json body{{"lines", lines}};
    co_return co_await runCall(
        this, m_providers, [body, id = m_countId](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.putJson(ManagerApi::resourcePath(QStringLiteral("stock-counts/"), id,
                                                          QStringLiteral("/lines")),
                                 body);
        });
}

QCoro::Task<> StockCountScreen::addItem()
{
    const QPointer<StockCountScreen> self(this);
    const DisabledWhileRunning held(m_actions);
    const std::optional<PickedVariant> picked = co_await pickVariant(this, m_providers);
    if (!picked || !self)
        co_return;
    if (m_texts.has(picked->variantId)) {
        // Already on the count: its quantity is typed where it stands.
        focusLater(picked->variantId);
        co_return;
    }
    const bool saved = co_await save(picked->variantId);
    if (!saved || !self)
        co_return;
    m_focusAfterLoad = picked->variantId;
    m_loader->restart();
}

QCoro::Task<> StockCountScreen::saveForLater()
{
    const DisabledWhileRunning held(m_actions);
    const QPointer<StockCountScreen> self(this);
    const bool saved = co_await save();
    if (saved && self)
        SnackBar::of(this)->showMessage(AppLocalizations::of(this).catSaved());
}

QCoro::Task<> StockCountScreen::complete()
{
    const DisabledWhileRunning held(m_actions);
    const QPointer<StockCountScreen> self(this);
    if (!co_await save() || !self)
        co_return;
    const AppLocalizations l = AppLocalizations::of(this);
    if (!co_await confirmDialog(this, l.invCompleteConfirm()) || !self)
        co_return;
    const bool completed = co_await runCall(
        this, m_providers,
        [id = m_countId](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(ManagerApi::resourcePath(QStringLiteral("stock-counts/"), id,
                                                           QStringLiteral("/complete")));
        },
        l.invCountDone());
    if (completed && self)
        m_loader->restart();
}

QCoro::Task<> StockCountScreen::cancelCount()
{
    const DisabledWhileRunning held(m_actions);
    const QPointer<StockCountScreen> self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    if (!co_await confirmDialog(this, l.invCancelCountConfirm()) || !self)
        co_return;
    const bool cancelled = co_await runCall(
        this, m_providers, [id = m_countId](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(ManagerApi::resourcePath(QStringLiteral("stock-counts/"), id,
                                                           QStringLiteral("/cancel")));
        });
    if (cancelled && self)
        closePage(this);
}

} // namespace pos::app
