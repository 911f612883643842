// The business's customers with their balances: found by a search and a group, added here, each
// opening its account.
#pragma once

#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/state/back_office_clients.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace pos::app {

class ManagerLoaderBase;
class Providers;
class ScreenWrite;

class CustomersScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomersScreen(Providers& providers, QWidget* parent = nullptr);

protected:
    // The search takes the focus when the screen is first shown: set before, it is lost to
    // whatever the page it is pushed on gives the focus to.
    void showEvent(QShowEvent* event) override;

private:
    // A page of customers and the query it was read with, for the pages after it.
    struct Listed {
        customers_api::CustomerQuery query;
        ResultPage<CustomerRow> page;
    };

    QWidget* customerList(const Listed& listed);
    RowEntry customerRow(const CustomerRow& customer);
    QCoro::Task<> pickGroup();
    QCoro::Task<> addCustomer();
    void openCustomer(const QString& id);

    Providers& m_providers;
    QString m_search;
    std::optional<QString> m_groupId;
    QLineEdit* m_searchField;
    bool m_focusedOnce = false;
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
};

} // namespace pos::app
