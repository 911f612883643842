// Cash put into the drawer or taken out of it during the shift, with an amount and a reason.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/providers.h"
#include "pos_core/shifts.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

class QLineEdit;

namespace pos::app {

class ErrorText;

// Answers true once the movement is recorded, false for Cancel and nothing when dismissed.
class CashDialog : public ResultDialog<bool> {
    Q_OBJECT
public:
    static constexpr int reasonLimit = 255;

    CashDialog(QWidget* owner, Providers& providers, core::CashMovementType type);

private:
    // Whether a cash out may go ahead, and who approved it when it needed approval.
    struct TakeOut {
        bool allowed = false;
        std::optional<std::string> approverId;
    };

    QCoro::Task<> record();
    // Asks a manager when the amount is more than the drawer should hold.
    QCoro::Task<TakeOut> mayTakeOut(std::int64_t amount);
    void failed(const std::optional<QString>& message);

    Providers& m_providers;
    core::CashMovementType m_type;
    QLineEdit* m_amount;
    QLineEdit* m_reason;
    ErrorText* m_error;
};

} // namespace pos::app
