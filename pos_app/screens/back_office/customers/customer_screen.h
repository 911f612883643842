// One customer's account: contact, balance, invoices and this year's statement, with a new
// invoice, a void and a payment received.
#pragma once

#include "pos_app/screens/back_office/customers/customer_texts.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/state/back_office_clients.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace pos::app {

class ManagerLoaderBase;
class Providers;
class ScreenWrite;

// What the screen loads: the customer, and only for one with a balance its first invoices and
// its statement from 1 January to today.
struct CustomerAccount {
    CustomerRow customer;
    std::optional<ResultPage<CustomerInvoice>> invoices;
    std::optional<Report> statement;
    StatementPeriod period;
};

// GET "customers/<id>", then, when the customer has a "balance", the invoices and the statement.
QCoro::Task<CustomerAccount> loadCustomerAccount(const ManagerApi& api, std::string customerId,
                                                 Providers& providers);

class CustomerScreen : public QWidget {
    Q_OBJECT
public:
    CustomerScreen(Providers& providers, QString customerId, QWidget* parent = nullptr);

private:
    QWidget* account(const CustomerAccount& loaded);
    QWidget* balanceBlock(const CustomerAccount& loaded);
    RowEntry invoiceRow(const CustomerInvoice& invoice);
    QCoro::Task<> newInvoice();
    QCoro::Task<> voidInvoice(std::string invoiceId);
    QCoro::Task<> recordPayment();

    Providers& m_providers;
    std::string m_customerId;
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
};

} // namespace pos::app
