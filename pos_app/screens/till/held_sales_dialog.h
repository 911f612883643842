// The open held sales of the store, newest first: each can be resumed as the cart or discarded.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/providers.h"

class QVBoxLayout;

namespace pos::app {

class ErrorText;

// Follows the live list; opened with nothing and closes with nothing. One take at a time: while
// one runs, the other buttons do nothing, so two quick Resumes never take two sales into one
// cart.
class HeldSalesDialog : public ScreenDialog {
    Q_OBJECT
public:
    HeldSalesDialog(QWidget* owner, Providers& providers);

    DialogClosed run() { return shownUntilClosed(); }

private:
    void showList();
    QWidget* entry(const HeldSale& held);
    void addRow(QWidget* row);
    void take(const HeldSale& held, bool resume);
    void setMessage(const std::optional<QString>& message);
    static QCoro::Task<> runTake(QPointer<HeldSalesDialog> dialog, Providers& providers,
                                 HeldSale held, bool resume);

    Providers& m_providers;
    QVBoxLayout* m_rows;
    ErrorText* m_message;
    Subscription m_subscription;
};

} // namespace pos::app
