// The customer's name and phone asked before the cart is saved as a quotation; both optional.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"

#include <QString>

class QLineEdit;

namespace pos::app {

// Trimmed; an empty text means not given.
struct QuotationCustomer {
    QString name;
    QString phone;
};

class SaveQuotationDialog : public ResultDialog<QuotationCustomer> {
    Q_OBJECT
public:
    static constexpr int nameLimit = 100;
    static constexpr int phoneLimit = 30;

    explicit SaveQuotationDialog(QWidget* owner);

private:
    void save();

    QLineEdit* m_name;
    QLineEdit* m_phone;
};

} // namespace pos::app
