// The catalogue side of the sell screen: the search and scan field with its message, the camera
// and held-sales buttons, the category chips and the grid of product tiles. It holds nothing of
// its own: the screen hands it what to show and is told what the cashier did.
#pragma once

#include "pos_app/screens/common/window_layout.h"
#include "pos_app/state/sell_catalog.h"
#include "pos_core/money.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace pos::app {

class ChipStrip;
class ErrorText;
class PageScrollArea;
class ProductTile;
class SharedTextLines;
class ThemedText;

struct CatalogActions {
    std::function<void(const QString&)> edited;    // a change the cashier typed
    std::function<void(const QString&)> submitted; // Enter in the search field
    std::function<void(const std::optional<std::string>&)> categoryChosen; // none: all
    std::function<void(const CatalogItem&)> tapped;
    std::function<void()> heldSales;
    std::function<void()> cameraScan;
};

class CatalogPanel : public QWidget {
    Q_OBJECT
public:
    CatalogPanel(CatalogActions actions, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }

    void setSellLayout(SellLayout layout);
    void showCategories(const std::vector<Category>& categories,
                        const std::optional<std::string>& selected);
    void showItems(std::vector<CatalogItem> items);
    const std::vector<CatalogItem>& items() const { return *m_items; }
    void setMessage(const std::optional<QString>& message);
    void setHeldCount(int count);
    void setCameraOffered(bool offered);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    // Whether the camera and held-sales buttons fit beside the search with its whole hint
    // showing; where they do not, they stand below it, so the hint is never cut.
    bool buttonsFitBesideSearch() const;
    void placeButtons(bool besideSearch);
    // Places them again where the width, the hint's language or a button's label changed what
    // fits.
    void refitButtons();
    // The search field's scanner mark, in the colour of its hint.
    void tintScanMark();
    void makeChips();
    // Puts the pooled tiles in the grid's cells for the panel's width, when the count of
    // columns changed.
    void placeTiles();
    void placeTile(std::size_t index);
    // Fills the first tiles with the items and hides the rest; only those in sight are repainted.
    void fillTiles();
    // Where the grid's viewport shows its tiles, in their parent's coordinates.
    QRect tilesInSight() const;
    int columnsFor(int width) const;

    CatalogActions m_actions;
    SellLayout m_layout = SellLayout::desktop;
    std::shared_ptr<const std::vector<CatalogItem>> m_items; // shared with the tiles
    std::vector<Category> m_categories;
    std::optional<std::string> m_selected;
    bool m_chipsMade = false;
    int m_heldCount = 0;
    int m_placedColumns = 0;
    std::optional<core::MoneyFormat> m_moneyFormat; // the tiles' prices are in

    QGridLayout* m_searchRow;
    QHBoxLayout* m_buttons; // the camera and held-sales buttons
    bool m_buttonsBesideSearch = false;
    QLineEdit* m_search;
    QAction* m_scanMark;
    ErrorText* m_message;
    QPushButton* m_camera;
    QPushButton* m_held;
    ChipStrip* m_chipStrip;
    QPointer<QButtonGroup> m_chipGroup;
    PageScrollArea* m_grid;
    QWidget* m_tiles;
    QGridLayout* m_tileGrid;
    std::vector<ProductTile*> m_tilePool; // children of m_tiles, shown or emptied
    // The tiles' price and stock lines, each laid out once for the tiles that show it; kept only
    // while a tile holds it, so a grid gains from its own tiles alone.
    std::shared_ptr<SharedTextLines> m_tileLines;
    ThemedText* m_noProducts;
    QWidget* m_noProductsRoom; // where the grid would stand
};

} // namespace pos::app
