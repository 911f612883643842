// The discount of a cart line or of the whole sale: a percentage or an amount, or none.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_core/discount.h"

#include <cstddef>
#include <optional>

class QLineEdit;
class QPushButton;

namespace pos::core {
class Decimal;
}

namespace pos::app {

class ErrorText;
class Providers;

// A discount to set, or none to remove the one there is.
struct DiscountChoice {
    std::optional<core::Discount> discount;
};

class DiscountDialog : public ResultDialog<DiscountChoice> {
    Q_OBJECT
public:
    DiscountDialog(QWidget* owner, const QString& title,
                   const std::optional<core::Discount>& current);

private:
    void choose(core::DiscountType type);
    void apply();
    // The typed value of the chosen type, when it is a discount at all.
    std::optional<core::Discount> typedDiscount() const;

    core::DiscountType m_type;
    QPushButton* m_percent;
    QPushButton* m_amount;
    QLineEdit* m_value;
    ErrorText* m_error;
};

// The text a discount starts with: the percentage as a quantity, an amount as money without
// grouping, so it reads back as the same amount.
QString discountStartText(const std::optional<core::Discount>& discount);

// Asks for the discount of the sale (no index) or of one line, sets it, and takes it back with
// the snack discountInvalid when the priced cart refuses it. `limit` is the cashier's own: a
// discount above it is kept and only asks for approval at payment.
QCoro::Task<> applyDiscount(QWidget* owner, Providers& providers, core::Decimal limit,
                            std::optional<std::size_t> lineIndex = std::nullopt);

} // namespace pos::app
