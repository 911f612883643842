// What every product variant holds at every location, for one location or all of them, and
// optionally only what is below zero.
#pragma once

#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/providers.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QPushButton;

namespace pos::app {

class ManagerLoaderBase;
class ViewSlot;

class StockLevelsScreen : public QWidget {
    Q_OBJECT
public:
    explicit StockLevelsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    struct Listed {
        stock_api::LevelsQuery query;
        ResultPage<LevelAtPlace> page;
    };

    // The filters over the levels, which load again whenever a filter changes.
    QWidget* levelsView(const AllPages<Place>& places);
    QWidget* levelsList(const Listed& listed, const AllPages<Place>& places);

    Providers& m_providers;
    std::optional<QString> m_locationId;
    bool m_belowZero = false;
    ViewSlot* m_refresh;
};

} // namespace pos::app
