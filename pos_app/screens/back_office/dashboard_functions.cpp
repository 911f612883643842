// The home page's business functions.
#include "pos_app/screens/back_office/dashboard_functions.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/ui/field_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/va_area_card.h"
#include "pos_app/ui/va_card_grid.h"
#include "pos_app/ui/va_empty_state.h"
#include "pos_app/ui/va_module_row.h"
#include "pos_app/ui/va_section_header.h"

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Shows the modules as rows in one card per group and rebuilds that content whole whenever the
// search text changes. The constructor filters the modules once and keeps them; showMatches()
// picks from that full list each time, so one search never narrows the next. A click on a row
// hands its module to m_open, while the typed text goes out through queryChanged, so the owner can
// pass it back as the query of a rebuilt widget.
std::vector<BusinessModule> listed(std::vector<BusinessModule> modules)
{
    // Works on the function's own copy: the dashboard still needs the password entry in its list,
    // for the row in its account card.
    std::erase_if(modules, [](const BusinessModule& module) {
        return module.group == BusinessGroup::overview || module.id == QLatin1String("password");
    });
    return modules;
}

} // namespace

BusinessFunctions::BusinessFunctions(std::vector<BusinessModule> modules, Open open,
                                     bool showSearch, const QString& query,
                                     std::function<void(const QString&)> queryChanged,
                                     QWidget* parent)
    : QWidget(parent), m_modules(listed(std::move(modules))), m_open(std::move(open)),
      m_list(new QVBoxLayout)
{
    setObjectName(QStringLiteral("dashboard-functions"));
    const AppLocalizations l = AppLocalizations::of(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new VaSectionHeader(l.navAllFunctions(), nullptr, appIcon(Icon::dashboard)));
    if (showSearch) {
        m_search = new QLineEdit;
        m_search->setObjectName(QStringLiteral("dashboard-search"));
        m_search->setPlaceholderText(l.navSearchModules());
        m_search->setAccessibleName(l.navSearchModules());
        m_search->setClearButtonEnabled(true);
        addFieldIcon(m_search, appIcon(Icon::search), QLineEdit::LeadingPosition);
        // Set before textChanged is connected, so the starting text neither builds the list an
        // extra time nor is reported back to the owner as a change.
        m_search->setText(query);
        connect(m_search, &QLineEdit::textChanged, this,
                [this, queryChanged = std::move(queryChanged)](const QString& text) {
                    showMatches(text);
                    // The callback may be empty, and calling an empty std::function throws.
                    if (queryChanged)
                        queryChanged(text);
                });
        column->addWidget(m_search);
    }
    m_list->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_list);
    // Needs m_list in place. Without the field the query is dropped, or text typed earlier in a
    // narrow window would go on filtering a list that has no field to clear it in.
    showMatches(showSearch ? query : QString());
}

// Replaces only the widget inside m_list; the search field stands outside it and so keeps its
// focus and cursor while the user types.
void BusinessFunctions::showMatches(const QString& query)
{
    const AppLocalizations l = AppLocalizations::of(this);
    std::vector<BusinessModule> matching;
    for (const BusinessModule& module : m_modules)
        if (moduleMatches(module, query, l))
            matching.push_back(module);
    QWidget* shown;
    if (matching.empty()) {
        shown = new VaEmptyState(appIcon(Icon::search), l.navSearchEmpty(query));
        shown->setObjectName(QStringLiteral("dashboard-search-empty"));
    } else {
        QList<QWidget*> cards;
        for (const auto& [group, members] : groupModules(matching)) {
            QList<QWidget*> rows;
            for (const BusinessModule& module : members) {
                // The module is captured by value, since `matching` and its groups are gone by the
                // time the row is clicked.
                auto* row = new VaModuleRow(module.icon, module.title, module.badge,
                                            [this, module] { m_open(module); });
                row->setObjectName(QStringLiteral("dashboard-") + module.id);
                rows.append(row);
            }
            auto* card = new VaAreaCard(groupIcon(group), groupLabel(group, l), rows);
            card->setObjectName(QStringLiteral("area-") + groupName(group));
            cards.append(card);
        }
        shown = new VaCardGrid(cards, 280, 3);
    }
    // Null on the first call, from the constructor. Later the old content is hidden at once,
    // because deleteLater() leaves it alive until the event loop runs and it would otherwise show
    // along with the new.
    if (m_shown) {
        m_list->removeWidget(m_shown);
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_shown = shown;
    m_list->addWidget(shown);
}

} // namespace pos::app
