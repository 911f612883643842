// Batch picker dialog and the roads that put batches into the cart.
#include "pos_app/screens/till/lot_picker.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/rule_violation.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pos::app {

core::LineLot asLineLot(const LotOption& lot)
{
    return {lot.id, lot.lotNumber, lot.expiresOn.toString()};
}

QString lotLabel(const AppLocalizations& l, const core::LineLot& lot)
{
    if (lot.lotNumber.empty())
        return l.rvBatchUnavailable();
    return l.rvBatchLine({.number = ltrIsolated(QString::fromStdString(lot.lotNumber)),
                          .date = ltrIsolated(QString::fromStdString(lot.expiresOn))});
}

namespace {

// One batch: a radio mark, its number and expiry, and what is left of it. A press anywhere on
// the row selects it.
class LotRow : public RoundedBox {
public:
    LotRow(const AppLocalizations& l, const LotOption& lot, bool first, QRadioButton* mark)
        : RoundedBox(ColorRef::fixed(0), 12), m_mark(mark)
    {
        // The selected row is shown as selected, not only by its mark.
        connect(mark, &QRadioButton::toggled, this, [this](bool selected) {
            setFill(selected ? ColorRef::role(&ColorScheme::primaryContainer, 0.6)
                             : ColorRef::fixed(0));
        });
        setObjectName(QStringLiteral("lot-") + QString::fromStdString(lot.id));
        setCursor(Qt::PointingHandCursor);
        mark->setFocusPolicy(Qt::NoFocus);
        QString available = l.rvBatchAvailable(formatQuantity(lot.available));
        if (first)
            available += QStringLiteral(" · ") + l.rvFirstToExpire();
        auto* title = new ThemedText(lotLabel(l, asLineLot(lot)), TextRole::bodyLarge);
        title->setMaxLines(0);
        auto* subtitle = new ThemedText(available,
                                        first ? TextLook(TextRole::labelMedium).withWeight(600)
                                              : TextLook(TextRole::bodyMedium),
                                        ColorRef::role(&ColorScheme::onSurfaceVariant));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(12);
        row->addWidget(mark, 0, Qt::AlignVCenter);
        row->addLayout(texts, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_mark->click();
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    QRadioButton* m_mark;
};

std::size_t preselected(const std::vector<LotOption>& lots,
                        const std::optional<std::string>& currentLotId)
{
    for (std::size_t i = 0; currentLotId && i < lots.size(); ++i) {
        if (lots[i].id == *currentLotId)
            return i;
    }
    return 0;
}

} // namespace

LotPickerDialog::LotPickerDialog(QWidget* owner, const QString& productName,
                                 std::vector<LotOption> lots,
                                 const std::optional<std::string>& currentLotId)
    : ResultDialog(owner, AppLocalizations::of(owner).rvChooseBatchTitle(productName), 420),
      m_lots(std::move(lots)), m_selected(preselected(m_lots, currentLotId)),
      m_marks(new QButtonGroup(this))
{
    const AppLocalizations l = AppLocalizations::of(owner);
    content()->setSpacing(0);
    for (std::size_t i = 0; i < m_lots.size(); ++i) {
        auto* mark = new QRadioButton;
        m_marks->addButton(mark, static_cast<int>(i));
        content()->addWidget(new LotRow(l, m_lots[i], i == 0, mark));
    }
    m_marks->button(static_cast<int>(m_selected))->setChecked(true);
    connect(m_marks, &QButtonGroup::idClicked, this,
            [this](int id) { select(static_cast<std::size_t>(id)); });
    addAction(l.cancel(), "lot-cancel", false, [this] { reject(); });
    auto* use = addAction(l.rvUseBatch(), "lot-use", true, [this] { finish(m_lots[m_selected]); });
    // Enter takes the preselected batch at once.
    use->setFocus();
}

void LotPickerDialog::select(std::size_t index)
{
    m_selected = index;
    m_marks->button(static_cast<int>(index))->setChecked(true);
}

QCoro::Task<std::optional<LotOption>> chooseLot(QWidget* owner, const QString& productName,
                                                std::vector<LotOption> lots,
                                                const std::optional<std::string>& currentLotId)
{
    co_return co_await (new LotPickerDialog(owner, productName, std::move(lots), currentLotId))
        ->run();
}

namespace {

// The medicine profile and eligible batches, or the refusal's text.
struct Choice {
    std::optional<LotChoice> choice;
    std::optional<QString> refusal;
};

QCoro::Task<Choice> lotChoice(const AppLocalizations& l, Providers& providers,
                              std::string variantId)
{
    const auto services = co_await settledValue(providers, posServicesProvider);
    Choice found;
    try {
        LotChoice choice = co_await services->pharmacy().choiceFor(std::move(variantId));
        found.choice = std::move(choice);
    } catch (const core::RuleViolation& refused) {
        found.refusal = pharmacyMessage(l, refused.code());
    }
    co_return found;
}

bool isLotTracked(const LotChoice& choice)
{
    return choice.profile && choice.profile->lotTracked;
}

// The rest of an add once the pharmacy rules have answered.
QCoro::Task<std::optional<QString>> addAnswered(QPointer<QWidget> shown, Providers& providers,
                                                core::CartItem item, Choice found)
{
    if (found.refusal)
        co_return found.refusal;
    if (!shown)
        co_return std::nullopt;
    if (!isLotTracked(*found.choice)) {
        providers.notifier(cartProvider).addWhenFree(item);
        co_return std::nullopt;
    }
    const auto lot =
        co_await chooseLot(shown, QString::fromStdString(item.productName()), found.choice->lots);
    if (lot && shown)
        providers.notifier(cartProvider).addWhenFree(item.withLot(asLineLot(*lot)));
    co_return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<QString>> addToCart(QWidget* owner, Providers& providers,
                                              core::CartItem item)
{
    const QPointer<QWidget> shown(owner);
    const AppLocalizations l = AppLocalizations::of(owner);
    Choice found = co_await lotChoice(l, providers, item.variantId());
    co_return co_await addAnswered(shown, providers, std::move(item), std::move(found));
}

QCoro::Task<std::optional<QString>> addScannedToCart(QWidget* owner, Providers& providers,
                                                     ScannedCartLine scanned)
{
    if (!scanned.choice && !scanned.refusal)
        co_return co_await addToCart(owner, providers, std::move(*scanned.line));
    const AppLocalizations l = AppLocalizations::of(owner);
    Choice found{.choice = std::move(scanned.choice)};
    if (scanned.refusal)
        found.refusal = pharmacyMessage(l, *scanned.refusal);
    co_return co_await addAnswered(owner, providers, std::move(*scanned.line), std::move(found));
}

QCoro::Task<std::optional<QString>> changeLot(QWidget* owner, Providers& providers,
                                              std::size_t lineIndex)
{
    const QPointer<QWidget> shown(owner);
    const AppLocalizations l = AppLocalizations::of(owner);
    const core::Cart cart = providers.read(cartProvider);
    if (lineIndex >= cart.items.size())
        co_return std::nullopt;
    const core::CartItem line = cart.items[lineIndex];
    const Choice found = co_await lotChoice(l, providers, line.variantId());
    if (found.refusal)
        co_return found.refusal;
    if (!shown || !isLotTracked(*found.choice))
        co_return std::nullopt;
    const std::optional<std::string> current =
        line.lot() ? std::optional(line.lot()->lotId) : std::nullopt;
    const auto lot = co_await chooseLot(shown, QString::fromStdString(line.productName()),
                                        found.choice->lots, current);
    if (lot && shown && lineIndex < providers.read(cartProvider).items.size())
        providers.notifier(cartProvider).setLot(lineIndex, asLineLot(*lot));
    co_return std::nullopt;
}

} // namespace pos::app
