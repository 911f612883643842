// The cart side of the sell screen: the lines priced with the cashier's discount limit, the
// totals, the actions that leave the cart (pay, hold, quotation, clear) and the till's keyboard,
// which works for as long as the panel lives while the sell screen is on top.
#pragma once

#include "pos_app/screens/common/window_layout.h"
#include "pos_app/screens/sell/cart_pricing.h"
#include "pos_app/state/providers.h"

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>

class QIcon;
class QKeyEvent;
class QPushButton;
class QVBoxLayout;

namespace pos::app {

class CartLines;
class CartTotals;
class PageScrollArea;
class ThemedText;
class TillKeyboard;

class CartPanel : public QWidget {
    Q_OBJECT
public:
    // `isCurrent` says whether the sell screen is the page on top; `focusSearch` is F2's.
    CartPanel(Providers& providers, std::function<bool()> isCurrent,
              std::function<void()> focusSearch, QWidget* parent = nullptr);
    ~CartPanel() override;

    // `back` is the phone's way back to the products; none elsewhere.
    void setSellLayout(SellLayout layout, std::function<void()> back);

    std::optional<std::size_t> selection() const { return m_selection; }
    const core::Decimal& discountLimit() const { return m_limit; }
    // Whether a road (pay, quotation, hold, a dialog of the cart) is under way.
    bool roadOpen() const { return m_roadOpen; }

    // The till's keys: true when the key was taken.
    bool handleKey(const QKeyEvent& event);

protected:
    void changeEvent(QEvent* event) override;

private:
    friend class RoadTicket;

    // The panel's parts for the layout and the language, made anew only when those change.
    void build();
    // What the cart, the selection and the discount limit change: the lines, the totals and the
    // actions refilled in place.
    void refresh();
    QWidget* actions();
    // A button of the cart's actions; on the desktop with its key's cap.
    QPushButton* keyed(const QString& label, const QString& keyName, const char* objectName,
                       const QIcon& icon = {});
    void keepSelectionInCart();
    // The selection when it designates a line of the current cart.
    std::optional<std::size_t> selectedLine() const;
    void stepQuantity(std::size_t index, int delta);
    void removeLine(std::size_t index);
    void lineMenu(std::size_t index, const QPoint& at);

    // The roads; each refuses to start while another is under way.
    void pay();
    void quote();
    void hold();
    void discount(std::optional<std::size_t> line);
    void discountCart();
    void heldSales();
    void showHelp();
    void changeBatch(std::size_t index);
    void mendDiscount();

    Providers& m_providers;
    std::function<bool()> m_isCurrent;
    std::function<void()> m_focusSearch;
    std::function<void()> m_back;
    SellLayout m_layout = SellLayout::desktop;
    std::optional<std::size_t> m_selection;
    core::Decimal m_limit; // 0 until the seller's row is read: every discount needs approval
    bool m_roadOpen = false;
    Subscription m_cart;
    TillKeyboard* m_keyboard;
    QVBoxLayout* m_column;
    // The built parts: the content holds the others and goes with them at the next build.
    QPointer<QWidget> m_content;
    QWidget* m_empty = nullptr;    // the empty cart's message where the lines would stand
    QWidget* m_headings = nullptr; // the table's, over its lines; none on the touch list
    PageScrollArea* m_scroll = nullptr;
    CartLines* m_lines = nullptr;
    CartTotals* m_totals = nullptr;
    QWidget* m_lineActions = nullptr;
    QPushButton* m_pay = nullptr;
};

} // namespace pos::app
