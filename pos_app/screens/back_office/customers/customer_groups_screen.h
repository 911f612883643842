// The customer groups: add and delete them, and pick the one the customer list is filtered by.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace pos::app {

class ManagerLoaderBase;
class Providers;
class ScreenWrite;

// Pushed for a result (pushForResult<QString>): the id of the group tapped; none for "All
// customers" and for every other way of leaving it.
class CustomerGroupsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomerGroupsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QWidget* groupList(const AllPages<CustomerGroup>& groups);
    QCoro::Task<> addGroup();
    QCoro::Task<> deleteGroup(QString id, QString name);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
};

} // namespace pos::app
