// The till's sales history at "/sales": the store's newest sales, found by number, filtered by
// status and register, summed, and one opened beside the list or in a dialog.
#pragma once

#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/common/window_layout.h"
#include "pos_app/screens/sales/sales_list.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace pos::app {

class SalePane;
class SaleRows;
class ListTable;
class AppLocalizations;
class ThemedText;

// How the till lays itself out: a phone below 600 logical pixels, a desktop from 840, a
// tablet between.
SellLayout salesLayoutFor(int width);

class SalesScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideFrom = 840;

    explicit SalesScreen(Providers& providers, QWidget* parent = nullptr);
    ~SalesScreen() override;

    const std::optional<std::string>& selectedId() const { return m_selectedId; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void search(const QString& text);
    void chooseStatus(SaleStatus status);
    void chooseRegister(int index);
    void submitSearch();
    void open(const std::string& saleId);
    void select(const std::optional<std::string>& saleId);
    // The arrows of the table; false for any other key.
    bool stepTable(int key);

    void setTableHeader(const AppLocalizations& l);
    void salesChanged();
    void showList();
    void showRegisters(const std::vector<std::string>& names);
    void placeLayout();
    // Whether the search with its whole hint, the status choice and the register choice fit
    // side by side in the room beside the pane.
    bool filtersFitOneRow() const;
    std::vector<SaleSummary> listed() const;
    bool wide() const;

    Providers& m_providers;
    std::string m_query;
    SaleStatus m_status = SaleStatus::all;
    std::optional<std::string> m_register;
    std::optional<std::string> m_selectedId;
    std::optional<std::vector<SaleSummary>> m_sales; // none while loading
    Subscription m_salesChanges;
    SellLayout m_layout = SellLayout::desktop;
    bool m_filtersInOneRow = false;

    QWidget* m_page;
    ListPageParts m_list;
    std::unique_ptr<SaleRows> m_tableRows;
    std::unique_ptr<SaleRows> m_cards;
    QComboBox* m_registers;
    ThemedText* m_summary;
    QWidget* m_divider;
    SalePane* m_pane;
};

} // namespace pos::app
