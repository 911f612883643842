// The rows of the sales history's list, kept and refilled as the listed sales change: making and
// styling a hundred rows of widgets for every keystroke held the UI thread for a tenth of a second.
// Only the rows in sight are filled and measured; the others as they come into sight, so what a
// keystroke costs does not grow with the number of sales listed.
#pragma once

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/sales/sale_details.h"
#include "pos_app/state/pos_state.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace pos::app {

class SaleRow;
class SharedTextLines;

enum class SaleRowForm { table, tabletCard, phoneCard };

// The table's columns, in order: number, register, date and time, status, total. Their widths
// come from what they show, header and rows alike; the register takes what is left.
inline constexpr std::size_t saleColumnCount = 5;
using SaleCells = std::array<QWidget*, saleColumnCount>;

class SaleRows {
public:
    // `holder` is an empty rows holder; `open` is called with the id of a tapped row.
    SaleRows(QWidget* holder, std::function<void(const std::string&)> open);

    // Shows one row "sale-<id>" per sale, in order, reusing the rows already made; the rows
    // left over are hidden and nameless. Rows of another form are made anew. A row out of sight
    // keeps the texts it last showed until it comes into sight.
    void show(const AppLocalizations& l, const std::vector<SaleSummary>& sales, SaleRowForm form);
    void hideAll();
    // Marks the row of that sale (when `marked`) and unmarks the others; answers that row.
    QWidget* select(const std::optional<std::string>& saleId, bool marked);
    // The table header's cells, given the widths of the rows' columns from now on.
    void useHeader(const SaleCells& header);

private:
    // The table's columns fitted to the rows' width: in step with the header, the total whole,
    // as wide as the widest of what the filled rows show.
    void fitColumns();
    // Fill the rows that have come into sight; true when one shows a text wider than its
    // column, which is to be fitted again.
    bool fillInSight();
    bool fillIfInSight(SaleRow* row);
    bool inSight(const SaleRow* row) const;
    bool widens(const SaleRow* row) const;
    const SaleWhenTexts& whenTexts(DateTime when);

    QVBoxLayout* m_column;
    std::function<void(const std::string&)> m_open;
    SaleRowForm m_form = SaleRowForm::table;
    std::vector<SaleRow*> m_rows;
    std::optional<SaleCells> m_header;
    std::vector<int> m_natural = std::vector<int>(saleColumnCount, 0);
    // The language the rows are filled in: another refills them all.
    std::optional<AppLocalizations> m_texts;
    // The texts the rows show, each laid out once: most of a row's texts repeat on other rows
    // (its date, register and status), and a sale listed again, one row up or down after a
    // keystroke or a new sale, finds its texts laid out.
    std::shared_ptr<SharedTextLines> m_sharedLines;
    // The date and time texts of the sales listed, in the rows' language: a keystroke lists
    // mostly sales the one before listed, and each text made anew reads the time zone again.
    std::map<DateTime, SaleWhenTexts> m_whenTexts;
};

} // namespace pos::app
