// Cash put into the drawer or taken out of it during the shift, with an amount and a reason.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/providers.h"
#include "pos_core/shifts.h"

#include <qcoro/qcorotask.h>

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
    QCoro::Task<> record();
    // Whether the amount may leave the drawer; asks a manager when it is more than it holds.
    QCoro::Task<bool> mayTakeOut(std::int64_t amount);
    void failed(const std::optional<QString>& message);

    Providers& m_providers;
    core::CashMovementType m_type;
    QLineEdit* m_amount;
    QLineEdit* m_reason;
    ErrorText* m_error;
};

} // namespace pos::app
