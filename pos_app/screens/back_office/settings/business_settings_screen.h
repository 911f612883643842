// The business's currency, which can change only until the first sale, and its locations
// (stores and warehouses) with their code, address and phone; an owner adds stores here.
#pragma once

#include "pos_core/json.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace pos::app {

class ManagerLoaderBase;
class Providers;

// The second line of a location's row: its type, code, address and phone, only those that are
// texts, joined by " · ".
QString locationFacts(const Json& location);

class BusinessSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit BusinessSettingsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    struct Loaded;
    QWidget* settingsView(const Loaded& loaded);
    QWidget* currencyRow(const Json& currency);
    QWidget* locationList(const std::vector<Json>& locations);
    QCoro::Task<> changeCurrency(QString code, QWidget* trigger);
    // A new store when `location` is none.
    QCoro::Task<> editLocation(std::optional<Json> location, QWidget* trigger);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
};

} // namespace pos::app
