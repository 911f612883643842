// The sell screen's catalogue panel.
#include "pos_app/screens/sell/catalog_panel.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/sell/product_tile.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/chip_strip.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/shared_text_lines.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/whole_hint_width.h"
#include "pos_core/money.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace pos::app {

namespace {

// Builds the search row, the category chips and the tile grid, and passes what the cashier does to
// the CatalogActions callbacks. Items arrive through showItems, which grows a pool of tiles,
// places them in columns and fills them; the pool never shrinks, and spare tiles are emptied and
// hidden. Placing depends on width and layout and filling on the items, so a resize only places
// while new items do both. Whatever changes a label or a width ends in refitButtons, which decides
// where the buttons stand.
constexpr int spacing = 8;

TileSize tileSize(SellLayout layout)
{
    switch (layout) {
    case SellLayout::phone:
        return {180, 104};
    case SellLayout::tablet:
        return {220, 128};
    case SellLayout::desktop:
        // Desktop leaves the switch for the return below, which also gives the function a result
        // on every path.
        break;
    }
    return {176, 108};
}

QPushButton* chip(const QString& key)
{
    auto* made = new QPushButton;
    made->setObjectName(key);
    made->setProperty("variant", QStringLiteral("chip"));
    made->setCheckable(true);
    made->setAutoDefault(false);
    // A click on a chip leaves the keyboard focus where it was, such as in the search field.
    made->setFocusPolicy(Qt::NoFocus);
    return made;
}

} // namespace

// m_items starts as an empty list, not a null pointer, because items() and fillTiles dereference
// it unchecked.
CatalogPanel::CatalogPanel(CatalogActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)),
      m_items(std::make_shared<const std::vector<CatalogItem>>()),
      m_tileLines(std::make_shared<SharedTextLines>())
{
    setObjectName(QStringLiteral("catalog-panel"));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("sell-search"));
    m_search->setMinimumHeight(56);
    m_search->setClearButtonEnabled(true);
    m_scanMark = m_search->addAction(appIcon(Icon::scanner), QLineEdit::LeadingPosition);
    // textEdited fires for the user's edits only, so text set by code through searchField() does
    // not come back as a search.
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_actions.edited(text); });
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { m_actions.submitted(m_search->text()); });
    m_message = new ErrorText;
    m_message->setObjectName(QStringLiteral("sell-message"));

    m_camera = themedButton(QStringLiteral("sell-camera"), QString(), ButtonLook::outlined);
    makeSquare(m_camera, 56);
    setButtonIcon(m_camera, Icon::scanner, 24);
    m_camera->hide();
    connect(m_camera, &QPushButton::clicked, this, [this] { m_actions.cameraScan(); });

    m_held = themedButton(QStringLiteral("held-sales"), QString(), ButtonLook::outlined);
    m_held->setMinimumHeight(56);
    setButtonIcon(m_held, appIcon(Icon::clipboardClock));
    connect(m_held, &QPushButton::clicked, this, [this] { m_actions.heldSales(); });

    m_searchRow = new QGridLayout;
    m_searchRow->setSpacing(spacing);
    m_searchRow->setColumnStretch(0, 1);
    auto* field = new QVBoxLayout;
    field->setSpacing(2);
    field->addWidget(m_search);
    field->addWidget(m_message);
    m_searchRow->addLayout(field, 0, 0);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(spacing);
    m_buttons->addWidget(m_camera, 0, Qt::AlignTop);
    m_buttons->addWidget(m_held, 0, Qt::AlignTop);
    // Puts the buttons in the row for the first time and sets the flag that refitButtons compares
    // with.
    placeButtons(true);

    m_chipStrip = new ChipStrip(48, spacing);
    m_chipStrip->setObjectName(QStringLiteral("category-strip"));

    m_tiles = new QWidget;
    m_tileGrid = new QGridLayout(m_tiles);
    m_tileGrid->setContentsMargins(0, 0, 0, 0);
    m_tileGrid->setSpacing(spacing);
    m_tileGrid->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    m_grid = new PageScrollArea;
    m_grid->setObjectName(QStringLiteral("product-grid"));
    // Tab goes from the search row to the tiles, which show their focus: the grid holds none.
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setPage(m_tiles);
    m_noProducts = new ThemedText(QString(), TextRole::bodyLarge,
                                  ColorRef::role(&ColorScheme::onSurfaceVariant));
    m_noProducts->setObjectName(QStringLiteral("no-products"));
    m_noProducts->setAlignment(Qt::AlignCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(spacing);
    column->addLayout(m_searchRow);
    column->addWidget(m_chipStrip);
    column->addWidget(m_grid, 1);
    m_noProductsRoom = emptyListRoom(m_noProducts);
    column->addWidget(m_noProductsRoom, 1);
    m_grid->hide();
    // Must come after the column layout and all the labelled widgets exist: it sets their texts,
    // and its refitButtons reads this panel's layout margins.
    retranslate();
    // With no categories yet this still makes the chip for all, since m_chipsMade is false.
    showCategories({}, std::nullopt);
}

void CatalogPanel::setSellLayout(SellLayout layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    retranslate();
    placeTiles();
    fillTiles();
}

void CatalogPanel::showCategories(const std::vector<Category>& categories,
                                  const std::optional<std::string>& selected)
{
    // Every reload reads the categories again; the chips are made anew only when they changed.
    if (m_chipsMade && categories == m_categories && selected == m_selected)
        return;
    m_categories = categories;
    m_selected = selected;
    makeChips();
}

void CatalogPanel::makeChips()
{
    m_chipsMade = true;
    m_chipStrip->removeChips();
    // A QPointer, so it reads null if the group was already destroyed, and deleting null does
    // nothing.
    delete m_chipGroup;
    m_chipGroup = new QButtonGroup(m_chipStrip->chips());
    const AppLocalizations l = AppLocalizations::of(this);
    auto add = [&](const QString& key, const QString& text, std::optional<std::string> id) {
        QPushButton* made = chip(key);
        made->setText(text);
        // With nothing selected both sides are none, so the chip for all is the checked one.
        made->setChecked(id == m_selected);
        connect(made, &QPushButton::clicked, this, [this, id] { m_actions.categoryChosen(id); });
        m_chipGroup->addButton(made);
        m_chipStrip->addChip(made);
    };
    add(QStringLiteral("category-all"), l.filterAll(), std::nullopt);
    for (const Category& category : m_categories)
        add(QStringLiteral("category-") + QString::fromStdString(category.id()),
            QString::fromStdString(category.name()), category.id());
}

void CatalogPanel::showItems(std::vector<CatalogItem> items)
{
    // A new list replaces the old one instead of changing it: tiles still hold the old list, and
    // fill compares its item with the new one to see what changed.
    m_items = std::make_shared<const std::vector<CatalogItem>>(std::move(items));
    while (m_tilePool.size() < m_items->size()) {
        auto* tile = new ProductTile([this](const CatalogItem& item) { m_actions.tapped(item); });
        tile->hide();
        tile->shareLines(m_tileLines);
        m_tilePool.push_back(tile);
        // Before the first placing the column count is 0, which placeTile would divide by;
        // placeTiles then places the whole pool.
        if (m_placedColumns > 0)
            placeTile(m_tilePool.size() - 1);
    }
    placeTiles();
    fillTiles();
}

// Rounds width / (maxWidth + spacing) up, so tiles shrink to fit rather than leave a gap. On
// desktop a width of 800 gives (800 + 8 + 176 - 1) / 184 = 5 columns. The minimum of 1 covers a
// panel not yet sized, where the width can be negative.
int CatalogPanel::columnsFor(int width) const
{
    const int maxWidth = tileSize(m_layout).maxWidth;
    return std::max(1, (width + spacing + maxWidth - 1) / (maxWidth + spacing));
}

// Fills row by row: with 5 columns, index 7 goes to row 1, column 2. Needs m_placedColumns above
// 0.
void CatalogPanel::placeTile(std::size_t i)
{
    const int at = static_cast<int>(i);
    m_tileGrid->addWidget(m_tilePool[i], at / m_placedColumns, at % m_placedColumns);
}

void CatalogPanel::placeTiles()
{
    // The panel's width, not the grid's: the grid may still be hidden and unsized.
    const QMargins margins = layout()->contentsMargins();
    // The scroll bar's width is always taken off, so its coming or going does not change the
    // column count.
    const int width = this->width() - margins.left() - margins.right() -
        style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int columns = columnsFor(width);
    if (columns == m_placedColumns)
        return;
    m_tiles->setUpdatesEnabled(false);
    while (QLayoutItem* item = m_tileGrid->takeAt(0))
        delete item; // the tiles stay, to be placed again
    // Going from 5 columns to 3, columns 3 and 4 must lose their stretch, or they would still
    // claim width while empty.
    for (int c = 0; c < std::max(columns, m_placedColumns); ++c)
        m_tileGrid->setColumnStretch(c, c < columns ? 1 : 0);
    // Set before the loop, as placeTile reads it.
    m_placedColumns = columns;
    for (std::size_t i = 0; i < m_tilePool.size(); ++i)
        placeTile(i);
    m_tiles->setUpdatesEnabled(true);
}

void CatalogPanel::fillTiles()
{
    // A tile keeps its place in the grid: only what it shows changes, and whether it shows.
    const TileSize size = tileSize(m_layout);
    // The prices read anew in a money format that changed since (the till's currency pulled).
    const bool retext = m_moneyFormat != core::MoneyFormat::current();
    // m_moneyFormat starts as none, so the first fill always takes this path.
    if (retext)
        m_moneyFormat = core::MoneyFormat::current();
    const QRect sight = tilesInSight();
    for (std::size_t i = 0; i < m_tilePool.size(); ++i) {
        ProductTile* tile = m_tilePool[i];
        // A tile still hidden counts as out of sight; fill shows it, and its texts are made when
        // it is painted.
        if (i < m_items->size())
            tile->fill(m_items, i, size, tile->isVisible() && tile->geometry().intersects(sight));
        else
            tile->empty();
        // fill sees no change when the item is the same, so a new money format needs this extra
        // call.
        if (retext)
            tile->retext();
    }
    // Runs after the loop, when the tiles have let go of lines they no longer show.
    m_tileLines->forgetUnheld();
    m_grid->setVisible(!m_items->empty());
    m_noProductsRoom->setVisible(m_items->empty());
}

// The viewport's top left corner seen from m_tiles: with the tiles moved up by 300, the rectangle
// starts at y 300.
QRect CatalogPanel::tilesInSight() const
{
    const QWidget* viewport = m_grid->viewport();
    return {m_tiles->mapFrom(viewport, QPoint(0, 0)), viewport->size()};
}

void CatalogPanel::setMessage(const std::optional<QString>& message)
{
    m_message->setText(message);
}

// The count is part of the button's label, so the label is made again and the fit checked with its
// new width.
void CatalogPanel::setHeldCount(int count)
{
    m_heldCount = count;
    retranslate();
}

void CatalogPanel::setCameraOffered(bool offered)
{
    m_camera->setVisible(offered);
    refitButtons();
}

bool CatalogPanel::buttonsFitBesideSearch() const
{
    const QMargins margins = layout()->contentsMargins();
    int needed = wholeHintWidth(*m_search);
    // isHidden, not isVisible: before the panel is shown no child is visible, yet a button not
    // hidden itself will need its room. If the hint needs 300 and the held button 140 with the
    // camera hidden, 448 is needed, which a panel 480 wide just has inside its margins of 16.
    for (const QPushButton* button : {m_camera, m_held})
        if (!button->isHidden())
            needed += spacing + button->sizeHint().width();
    return needed <= width() - margins.left() - margins.right();
}

void CatalogPanel::placeButtons(bool besideSearch)
{
    m_buttonsBesideSearch = besideSearch;
    m_searchRow->removeItem(m_buttons);
    m_buttons->setParent(nullptr); // a layout with a parent cannot be added again
    if (besideSearch)
        m_searchRow->addLayout(m_buttons, 0, 1, Qt::AlignTop);
    else
        m_searchRow->addLayout(m_buttons, 1, 0, Qt::AlignLeading);
}

void CatalogPanel::refitButtons()
{
    const bool besideSearch = buttonsFitBesideSearch();
    // The layout is touched only when the answer changes, as this runs on every resize.
    if (besideSearch != m_buttonsBesideSearch)
        placeButtons(besideSearch);
}

void CatalogPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refitButtons();
    placeTiles();
}

void CatalogPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        tintScanMark();
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        refitButtons();
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange) {
        retranslate();
        // The text of the chip for all is set only in makeChips, so a new language needs new
        // chips.
        makeChips();
        fillTiles();
    }
}

// The constructor adds the scanner icon untinted, so it gets its colour here, from the palette the
// field has when shown.
void CatalogPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    tintScanMark();
}

void CatalogPanel::tintScanMark()
{
    m_scanMark->setIcon(tintedIcon(appIcon(Icon::scanner), 20,
                                   m_search->palette().color(QPalette::PlaceholderText)));
}

void CatalogPanel::retranslate()
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_search->setPlaceholderText(l.searchHint());
    m_search->setAccessibleName(l.searchHint());
    m_camera->setToolTip(l.cameraScanButton());
    const QString held = l.heldSalesButton(m_heldCount);
    m_held->setToolTip(held);
    // Carries the whole label in every layout, since on the phone the button shows a number or
    // nothing.
    m_held->setAccessibleName(held);
    // The phone shows the count on the icon alone; the other layouts the whole label.
    if (m_layout == SellLayout::phone) {
        m_held->setText(m_heldCount > 0 ? QString::number(m_heldCount) : QString());
        m_held->setMinimumWidth(56);
    } else {
        m_held->setText(held);
    }
    m_noProducts->setText(l.noProducts());
    // Last, because the hint and the held label set above decide how much width is needed.
    refitButtons();
}

} // namespace pos::app
