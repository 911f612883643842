// The business's currency, which can change only until the first sale, and its locations
// (stores and warehouses) with their code, address and phone; an owner adds stores here.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace pos::app {

class AppLocalizations;
class ManagerLoaderBase;
class ScreenWrite;
class Providers;

// The second line of a location's row: its type (a store or a warehouse in the person's
// language, another as sent), code, address and phone, only those that are texts, joined by
// " · ".
QString locationFacts(const AppLocalizations& l, const StoreLocation& location);

class BusinessSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit BusinessSettingsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    struct Loaded;
    QWidget* settingsView(const Loaded& loaded);
    QWidget* currencyRow(const BusinessCurrency& currency);
    QWidget* locationList(const std::vector<StoreLocation>& locations);
    QCoro::Task<> changeCurrency(QString code);
    // A new store when `location` is none.
    QCoro::Task<> editLocation(std::optional<StoreLocation> location);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
};

} // namespace pos::app
