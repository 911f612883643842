// Paying a supplier: the amount (what is owed, to change for a part), how it was paid and a
// reference, sent as one payment.
#pragma once

#include "pos_app/screens/back_office/kit/form_dialog.h"

#include <QString>

#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/state/back_office_clients.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace pos::app {

class AppLocalizations;
class Providers;

struct SupplierPaymentAsk {
    std::string supplierId;
    QString title;
    std::int64_t owed = 0; // minor units; below zero for a credit
    // The controls' names start with it: "<name>-amount", "<name>-save".
    QString formName;
    // Offer bank, cash, card and mobile money; else it is paid by bank.
    bool methodChosen = false;
};

// The methods a supplier is paid by, in the order offered, each shown as its wire name with
// blanks for "_".
std::vector<Choice> supplierPaymentMethods();

// The amount prefilled with what is owed as it stands, a credit's minus kept so the form refuses
// it rather than paying it; the method when chosen; the reference.
Form supplierPaymentForm(const AppLocalizations& l, const SupplierPaymentAsk& ask);

// The payment the form asks for: by bank unless the method was chosen.
purchasing_api::SupplierPayment supplierPaymentOf(const std::string& supplierId,
                                                  const FormAnswer& answer);

// The payment as the screen's write: the form asked over `screen` first, then the payment.
Write supplierPayment(QWidget* screen, SupplierPaymentAsk ask);

} // namespace pos::app
