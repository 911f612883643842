// Discount dialog and the road that applies its choice to the cart.
#include "pos_app/screens/till/discount_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"
#include "pos_core/rule_violation.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace pos::app {

namespace {

// Lets the cashier type a discount as a percentage or an amount, then applies it to one cart line
// or to the whole sale. The dialog checks only the typed text and closes with a choice: a
// discount, an empty choice for removal, or nothing when cancelled. applyDiscount writes that
// choice into the shared cart and prices it at once; when pricing breaks a rule, the cart from
// just before the write is put back.
constexpr int contentWidth = 340;

// One to three digits, optionally a point and one to three more; ASCII digits only.
bool isPercentText(const QString& text)
{
    // Static, so the expression is built once. "7" and "12.5" match, while ".5", "5.", "1.2345"
    // and "1000" do not.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3})?$"));
    return pattern.match(text).hasMatch();
}

} // namespace

QString discountStartText(const std::optional<core::Discount>& discount)
{
    if (!discount)
        return {};
    if (discount->type == core::DiscountType::percent)
        return formatQuantity(discount->value);
    // An amount is kept as a whole number of minor units, the same form typedDiscount builds from
    // the typed money.
    return plainAmountText(discount->value.toInt());
}

DiscountDialog::DiscountDialog(QWidget* owner, const QString& title,
                               const std::optional<core::Discount>& current)
    : ResultDialog(owner, title, contentWidth),
      m_type(current ? current->type : core::DiscountType::percent)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    m_percent = segmentButton(l.discountPercent(), QStringLiteral("discount-percent"));
    m_amount = segmentButton(l.discountAmount(), QStringLiteral("discount-amount"));
    auto* types = new QButtonGroup(this);
    types->setExclusive(true);
    types->addButton(m_percent);
    types->addButton(m_amount);
    (m_type == core::DiscountType::percent ? m_percent : m_amount)->setChecked(true);
    // setChecked above does not emit clicked, so choose runs only for a real choice; m_type
    // already agrees with the button checked at the start.
    connect(m_percent, &QPushButton::clicked, this,
            [this] { choose(core::DiscountType::percent); });
    connect(m_amount, &QPushButton::clicked, this, [this] { choose(core::DiscountType::amount); });
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    segments->addWidget(m_percent, 1);
    segments->addWidget(m_amount, 1);
    content()->addLayout(segments);

    m_value = new QLineEdit(discountStartText(current));
    m_value->setObjectName(QStringLiteral("discount-value"));
    m_value->setPlaceholderText(l.discountValueLabel());
    m_value->setAccessibleName(l.discountValueLabel());
    m_value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    onEnter(m_value, [this] { apply(); });
    auto* caption = new ThemedText(l.discountValueLabel(), TextRole::labelMedium,
                                   ColorRef::role(&ColorScheme::onSurfaceVariant));
    auto* field = new QVBoxLayout;
    field->setSpacing(4);
    field->addWidget(caption);
    field->addWidget(m_value);
    content()->addLayout(field);
    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("discount-error"));
    content()->addWidget(m_error);

    // Removal finishes with a choice that holds no discount. That differs from Cancel, after which
    // applyDiscount gets no choice at all and leaves the cart alone.
    if (current)
        addAction(l.removeDiscount(), "discount-remove", false,
                  [this] { finish(DiscountChoice{std::nullopt}); });
    addAction(l.cancel(), "discount-cancel", false, [this] { reject(); });
    addAction(l.apply(), "discount-apply", true, [this] { apply(); });
    m_value->setFocus();
}

void DiscountDialog::choose(core::DiscountType type)
{
    m_type = type; // the text stays: 10 then means 10 of the other kind
    m_value->setFocus();
}

std::optional<core::Discount> DiscountDialog::typedDiscount() const
{
    const QString text = m_value->text().trimmed();
    if (m_type == core::DiscountType::amount) {
        // Zero is refused like unreadable text, since removing a discount has its own button. The
        // dialog does not know the cart, so it sets no upper bound on an amount.
        const auto minor = typedMoney(text);
        if (!minor || *minor == 0)
            return std::nullopt;
        return core::Discount{core::DiscountType::amount, core::Decimal::fromInt(*minor)};
    }
    if (!isPercentText(text))
        return std::nullopt;
    // The pattern check has to come first, so that parse sees only plain decimal text between 0
    // and 999.999. The range is checked on the parsed value: "100" passes, while "100.001" fits
    // the pattern but is refused here, as is "0.000".
    const core::Decimal percent = core::Decimal::parse(text.toStdString());
    if (percent.isZero() || percent.compareTo(core::Decimal::fromInt(100)) > 0)
        return std::nullopt;
    return core::Discount{core::DiscountType::percent, percent};
}

void DiscountDialog::apply()
{
    if (auto discount = typedDiscount()) {
        finish(DiscountChoice{std::move(discount)});
        return;
    }
    // The dialog stays open with the typed text, so it can be corrected.
    m_error->setText(AppLocalizations::of(this).discountInvalid());
}

QCoro::Task<> applyDiscount(QWidget* owner, Providers& providers, core::Decimal limit,
                            std::optional<std::size_t> lineIndex)
{
    // Becomes null if the owner is destroyed during the wait. That only drops the message at the
    // end; a choice already made is still applied.
    const QPointer<QWidget> shown(owner);
    const AppLocalizations l = AppLocalizations::of(owner);
    const core::Cart before = providers.read(cartProvider);
    if (lineIndex && *lineIndex >= before.items.size())
        co_return;
    const core::CartItem* line = lineIndex ? &before.items[*lineIndex] : nullptr;
    const QString title = line
        ? l.lineDiscountTitle(nameIsolated(QString::fromStdString(line->productName())))
        : l.cartDiscountTitle();
    const auto current = line ? line->lineDiscount() : before.cartDiscount;

    const auto choice = co_await (new DiscountDialog(owner, title, current))->run();
    if (!choice)
        co_return;
    // Read again after the wait, because the cart may have changed while the dialog was open.
    // Going back to the older copy in before would lose those changes.
    const core::Cart remembered = providers.read(cartProvider);
    auto& cart = providers.notifier(cartProvider);
    if (lineIndex) {
        if (*lineIndex >= remembered.items.size())
            co_return; // the line went while the dialog was open
        cart.setLineDiscount(*lineIndex, choice->discount);
    } else {
        cart.setCartDiscount(choice->discount);
    }
    try {
        // Priced only as a check; the result is not used. There is no co_await between reading
        // remembered and putting it back, so no other change on this thread can slip in and be
        // wiped out by the rollback.
        cart.state().price(limit);
    } catch (const core::RuleViolation&) {
        cart.setState(remembered);
        if (shown)
            SnackBar::of(shown)->showMessage(l.discountInvalid());
    }
}

} // namespace pos::app
