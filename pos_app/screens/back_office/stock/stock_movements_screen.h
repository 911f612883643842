// The history of the stock's movements, of every type or of one.
#pragma once

#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/providers.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

// Shows stock movements of one type or of all. A chip click runs choose(), which stores the type,
// rechecks the chips and restarts the loader; movementsList() turns each result into rows.
class QPushButton;

namespace pos::app {

class ManagerLoaderBase;

class StockMovementsScreen : public QWidget {
    Q_OBJECT
public:
    explicit StockMovementsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    struct Listed {
        // The type the first page was loaded with: later pages ask for this one, so the list never
        // mixes types.
        std::optional<std::string> type;
        ResultPage<StockMovement> page;
        AllPages<Place> places;
    };

    QWidget* chips();
    void choose(const std::optional<QString>& type);
    QWidget* movementsList(const Listed& listed);

    Providers& m_providers;
    std::optional<QString> m_type;
    std::vector<std::pair<std::optional<QString>, QPushButton*>> m_chips;
    ManagerLoaderBase* m_loader;
};

} // namespace pos::app
