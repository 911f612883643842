// The forms of the customer screens and the bodies they send: a new customer, an invoice of one
// line and a payment received.
#pragma once

#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/state/back_office_clients.h"

#include <QDate>
#include <QString>

#include <string>
#include <vector>

namespace pos::app {

class AppLocalizations;
struct LedgerAccount;

// "customer-name", "customer-phone", "customer-email", "customer-terms" (starting at 0) and
// "customer-save". The terms must be a whole number of days.
Form newCustomerForm(const AppLocalizations& l);
customers_api::NewCustomer newCustomerOf(const FormAnswer& answer);

// "invoice-description", "invoice-quantity" (starting at 1), "invoice-price", "invoice-save".
Form invoiceForm(const AppLocalizations& l);
// One line: the description, the quantity with three decimals and the unit price.
customers_api::NewInvoice invoiceOf(const std::string& customerId, const QDate& today,
                                    const FormAnswer& answer);

// "payment-amount", "payment-account" (the money accounts; Save stays disabled without one),
// "payment-method" (starting at cash) and "payment-save".
Form paymentForm(const AppLocalizations& l, const std::vector<LedgerAccount>& moneyAccounts);
customers_api::CustomerPayment paymentOf(const std::string& customerId, const FormAnswer& answer);

// The accounts a payment can be paid into: active cash and bank accounts, in the server's order.
std::vector<LedgerAccount> moneyAccountsOf(const std::vector<LedgerAccount>& accounts);

} // namespace pos::app
