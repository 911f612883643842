// The business's suppliers: every one listed, new ones added here, each opening its account.
#pragma once

#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/state/back_office_clients.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

namespace pos::app {

class ManagerLoaderBase;
class ScreenWrite;
class Providers;

class SuppliersScreen : public QWidget {
    Q_OBJECT
public:
    explicit SuppliersScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QWidget* supplierList(const AllPages<Supplier>& suppliers);
    RowEntry supplierRow(const Supplier& supplier);
    QCoro::Task<> addSupplier();
    void openSupplier(const QString& id);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
};

} // namespace pos::app
