// Cancelling a whole sale of the open shift after the fact; a cashier who may not void hands
// over to someone who may, and the void is recorded in that person's name.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/pos_state.h"

#include <QPointer>

class QLineEdit;

namespace pos::app {

class ErrorText;
class Providers;

class VoidDialog : public ScreenDialog {
    Q_OBJECT
public:
    VoidDialog(QWidget* owner, Providers& providers, StoreSaleView sale);

    // Shows the dialog with the focus in the reason; it deletes itself once closed.
    void openModal();

private:
    QCoro::Task<> voidSale();

    Providers& m_providers;
    StoreSaleView m_sale;
    QPointer<QWidget> m_page;
    QLineEdit* m_reason;
    ErrorText* m_error;
};

} // namespace pos::app
