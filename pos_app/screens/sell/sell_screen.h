// The till at "/sell": the catalogue panel beside or in front of the cart panel, and the one place
// where products enter the cart: a tile tapped, Enter in the search field, or a scan.
#pragma once

#include "pos_app/screens/common/adaptive_view.h"
#include "pos_app/state/sell_catalog.h"

#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QStackedWidget;

namespace pos::app {

class CartPanel;
class CartSummaryBar;
class CatalogPanel;
class PageStack;

class SellScreen : public AdaptiveView {
    Q_OBJECT
public:
    explicit SellScreen(Providers& providers, QWidget* parent = nullptr);
    ~SellScreen() override;

    CatalogPanel* catalogPanel() const { return m_catalog; }
    CartPanel* cartPanel() const { return m_cart; }
    // Phone: whether the cart is in front of the products.
    bool cartViewShown() const { return m_cartViewShown; }
    // The sell screen is on top: shown, nothing pushed over it, no dialog, menu or pop-up open.
    bool isCurrent() const;
    // No reload, Enter or scan is being worked on.
    bool idle() const { return m_pending == 0; }

protected:
    void arrange(const WindowLayout& layout) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class PendingWork;

    // The catalogue as it stood when a reload was asked for.
    struct Query {
        std::string search;
        std::optional<std::string> category;
        bool operator==(const Query&) const = default;
    };

    Query currentQuery() const;
    void edited(const QString& text);
    void chooseCategory(const std::optional<std::string>& category);
    void startLoad();
    void setMessage(const std::optional<QString>& message);
    void showCartView(bool shown);
    void focusSearch();
    void cameraScan();
    void openHeldSales();
    void refreshHeldCount();
    void refreshCamera();
    void cartChanged();

    static QCoro::Task<> load(QPointer<SellScreen> screen, Providers& providers);
    static QCoro::Task<> submit(QPointer<SellScreen> screen, Providers& providers, QString text);
    static QCoro::Task<> scanned(QPointer<SellScreen> screen, Providers& providers, QString code);
    static QCoro::Task<> add(QPointer<SellScreen> screen, Providers& providers,
                             core::CartItem line);

    PageStack* m_pages;
    QWidget* m_working;
    QWidget* m_parked;
    CatalogPanel* m_catalog;
    CartPanel* m_cart;
    CartSummaryBar* m_summary;
    QPointer<QWidget> m_arrangement;
    QStackedWidget* m_phoneViews = nullptr;

    std::optional<std::string> m_category;
    std::uint64_t m_requested = 0; // the newest reload asked for
    std::uint64_t m_applied = 0;   // the newest reload shown
    std::optional<Query> m_shown;  // what the grid shows
    bool m_cartViewShown = false;
    bool m_focusedOnce = false;
    int m_pending = 0;

    Subscription m_cartChanges;
    Subscription m_catalogChanges;
    Subscription m_heldChanges;
    Subscription m_platformChanges;
    QMetaObject::Connection m_scans;
};

} // namespace pos::app
