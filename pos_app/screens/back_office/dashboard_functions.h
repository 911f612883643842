// The home page's list of every business function the role may open: the overview and the
// user's own password left out, grouped in area cards, found by typing part of a name.
#pragma once

#include "pos_app/screens/back_office/kit/business_module.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace pos::app {

class BusinessFunctions : public QWidget {
    Q_OBJECT
public:
    using Open = std::function<void(const BusinessModule& module)>;

    // The search field ("dashboard-search") only with `showSearch`; the list starts filtered by
    // `query`, and each change of the field filters it again at once and goes to `queryChanged`.
    BusinessFunctions(std::vector<BusinessModule> modules, Open open, bool showSearch,
                      const QString& query, std::function<void(const QString&)> queryChanged,
                      QWidget* parent = nullptr);

    // Null without the search field.
    QLineEdit* searchField() const { return m_search; }

private:
    void showMatches(const QString& query);

    std::vector<BusinessModule> m_modules;
    Open m_open;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_list;
    QWidget* m_shown = nullptr;
};

} // namespace pos::app
