// The payment of a sale: how much is paid by cash, card and mobile money, and how much cash the
// customer handed over. The dialog records nothing itself; its opener's completion does.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/pos_services.h"
#include "pos_core/payments.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QWidget;

namespace pos::app {

class ErrorText;
class ThemedText;
class TotalRow;

// Records the sale from the payments and the cash handed over, and gives it back; may fail with
// any error. Called with a copy that lives until it ends.
using CompleteSale = std::function<QCoro::Task<CompletedSale>(
    std::vector<core::Payment> payments, std::optional<std::int64_t> tendered)>;

// Closes with the recorded sale, or with none when cancelled before anything was recorded.
// While the completion runs the dialog cannot be cancelled, dismissed or completed again, so a
// sale is never recorded twice and a recorded one always reaches the opener.
class CheckoutDialog : public ResultDialog<CompletedSale> {
    Q_OBJECT
public:
    CheckoutDialog(QWidget* owner, std::int64_t total, CompleteSale onComplete,
                   std::optional<QString> approverName = std::nullopt,
                   std::optional<QString> title = std::nullopt);

private:
    // The typed amounts of the paid methods, in the till's order, and their sum.
    struct Entered {
        std::vector<core::Payment> payments;
        std::int64_t sum = 0;
        std::int64_t cash() const; // 0 when nothing is paid in cash
    };

    // None when a field is no amount or the amounts add up beyond what money can hold; a
    // remaining field is then not read.
    std::optional<Entered> entered() const;
    void restOn(const std::string& method);
    // Writes the cash amount into "Cash received" while it holds the till's prefill.
    void followCash();
    void complete();
    void refresh();
    void setError(const std::optional<QString>& message);
    // Runs the completion; touches the dialog afterwards only while it still exists.
    static QCoro::Task<> runCompletion(QPointer<CheckoutDialog> dialog, CompleteSale onComplete,
                                       std::vector<core::Payment> payments,
                                       std::optional<std::int64_t> tendered);

    std::int64_t m_total;
    CompleteSale m_onComplete;
    std::vector<std::pair<std::string, QLineEdit*>> m_amounts;
    QLineEdit* m_tendered;
    bool m_tenderedTyped = false; // the person typed in "Cash received": it is theirs from then
    QWidget* m_cashReceived;
    ThemedText* m_change;
    TotalRow* m_remaining;
    ErrorText* m_error;
};

} // namespace pos::app
