// The till's open quotations at "/quotations": found by number or customer, narrowed to the
// valid or expired ones, and one opened beside the list or over it to be converted, printed or
// cancelled.
#pragma once

#include "pos_app/screens/common/adaptive_view.h"
#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/quotations/quotation_list.h"
#include "pos_app/state/pos_state.h"

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;

namespace pos::app {

class AppLocalizations;
class ListTable;
class ThemedText;

class QuotationsScreen : public AdaptiveView {
    Q_OBJECT
public:
    static constexpr int paneWidth = 420;

    explicit QuotationsScreen(Providers& providers, QWidget* parent = nullptr);
    ~QuotationsScreen() override;

    const std::optional<QuotationView>& selected() const { return m_selected; }

protected:
    void arrange(const WindowLayout& layout) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool twoPane() const;
    // Whether the search, its whole hint showing, and the status choice fit side by side in the
    // list's width; on the desktop they share a row only then.
    bool filtersFitOneRow() const;
    void placeFilters(bool oneRow);
    // Places them again where the width or the hint's language changed what fits.
    void refitFilters();
    // The provider's day; while it computes again, the day shown so far.
    core::CalendarDate today();
    void dayChanged();
    std::vector<QuotationView> listed();
    void chooseStatus(QuotationStatus status);
    void submitSearch();
    void open(const QuotationView& quotation);
    void select(const std::optional<QuotationView>& quotation);
    // The arrows of the table; false for any other key or an empty list.
    bool stepTable(int key);
    void setTexts(const AppLocalizations& l);
    void showList();
    void showPane();

    QString m_query;
    QuotationStatus m_status = QuotationStatus::all;
    std::optional<QuotationView> m_selected;
    std::optional<std::vector<QuotationView>> m_quotations; // none while loading
    std::optional<core::CalendarDate> m_day;
    Subscription m_quotationChanges;
    Subscription m_dayChanges;

    QWidget* m_page;
    ListPageParts m_list;
    QWidget* m_divider;
    QWidget* m_pane;
    QWidget* m_paneShown = nullptr;
    bool m_filtersInOneRow = false;
};

} // namespace pos::app
