// The stock counts of the business, newest as the server orders them, and the start of a new
// one at a location.
#pragma once

#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <string>

class QToolButton;

namespace pos::app {

class ManagerLoaderBase;
class ScreenWrite;

class StockCountsScreen : public QWidget {
    Q_OBJECT
public:
    explicit StockCountsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QWidget* countsList(const ResultPage<StockCountRow>& first);
    // Asks for the location, starts the count there and opens it; "count-new" stays disabled
    // until that has ended, so one press starts one count.
    QCoro::Task<> start();
    void open(const std::string& id);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
    QToolButton* m_new;
    ScreenWrite* m_write;
};

} // namespace pos::app
