// The sell screen's catalogue panel.
#include "pos_app/screens/sell/catalog_panel.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/till_icons.h"
#include "pos_app/screens/till/till_text.h"
#include "pos_app/screens/till/till_widgets.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/glyphs.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/tappable.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace pos::app {

namespace {

constexpr int spacing = 8;

struct TileSize {
    int maxWidth;
    int height;
};

TileSize tileSize(SellLayout layout)
{
    switch (layout) {
    case SellLayout::phone:
        return {180, 104};
    case SellLayout::tablet:
        return {220, 128};
    case SellLayout::desktop:
        break;
    }
    return {176, 108};
}

} // namespace

// One product of the grid: its name, its price and, when known, its stock. Tiles are kept and
// refilled as the search changes: making and styling two hundred of them for every keystroke
// held the UI thread for a fifth of a second.
class ProductTile : public Tappable {
public:
    explicit ProductTile(std::function<void(const CatalogItem&)> tapped)
        : Tappable([this] { m_tapped(m_item); }, 12), m_tapped(std::move(tapped))
    {
        auto* column = new QVBoxLayout(this);
        // Tight enough that two lines of name, the price and the stock fit the phone's 104.
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(2);
        m_name = new ThemedText(QString(), TextRole::titleSmall);
        m_name->setObjectName(QStringLiteral("product-name"));
        m_name->setMaxLines(2);
        column->addWidget(m_name);
        column->addStretch(1);
        m_price = numberText(QString(), TextRole::titleMedium);
        m_price->setObjectName(QStringLiteral("product-price"));
        column->addWidget(m_price);
        m_stock = new ThemedText(QString(), TextRole::bodySmall,
                                 ColorRef::role(&ColorScheme::onSurfaceVariant));
        m_stock->setObjectName(QStringLiteral("product-stock"));
        m_stock->setMaxLines(1);
        column->addWidget(m_stock);
        contentAdded(0);
    }

    void fill(const CatalogItem& item, const AppLocalizations& l, const TileSize& size)
    {
        m_item = item;
        setObjectName(QStringLiteral("product-") + QString::fromStdString(item.variantId));
        setFixedHeight(size.height);
        setMaximumWidth(size.maxWidth);
        m_name->setText(QString::fromStdString(item.name));
        m_price->setText(QString::fromStdString(core::formatMoney(item.price)));
        if (item.stock)
            m_stock->setText(l.inStock(ltrIsolated(formatQuantity(*item.stock))));
        m_stock->setVisible(item.stock.has_value());
    }
    // Out of the grid until it is needed again: hidden and nameless.
    void empty()
    {
        setObjectName(QString());
        hide();
    }

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override
    {
        const AppTheme& theme = themeOf(this);
        QPainterPath shape;
        shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(shape, theme.color(&ColorScheme::surfaceContainerLow));
        painter.setPen(theme.color(&ColorScheme::outlineVariant));
        painter.drawPath(shape);
    }
    QColor stateLayerColor() const override { return themeOf(this).color(&ColorScheme::onSurface); }

private:
    std::function<void(const CatalogItem&)> m_tapped;
    CatalogItem m_item;
    ThemedText* m_name;
    ThemedText* m_price;
    ThemedText* m_stock;
};

namespace {

QPushButton* chip(const QString& key)
{
    auto* made = new QPushButton;
    made->setObjectName(key);
    made->setProperty("variant", QStringLiteral("chip"));
    made->setCheckable(true);
    made->setAutoDefault(false);
    made->setFocusPolicy(Qt::NoFocus);
    return made;
}

} // namespace

CatalogPanel::CatalogPanel(CatalogActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("catalog-panel"));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("sell-search"));
    m_search->setMinimumHeight(56);
    m_search->setClearButtonEnabled(true);
    m_scanMark = m_search->addAction(tillIcon(TillGlyph::scanner), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_actions.edited(text); });
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { m_actions.submitted(m_search->text()); });
    m_message = new ErrorText;
    m_message->setObjectName(QStringLiteral("sell-message"));

    m_camera = new QPushButton;
    m_camera->setObjectName(QStringLiteral("sell-camera"));
    m_camera->setProperty("variant", QStringLiteral("outlined"));
    makeSquare(m_camera, 56);
    m_camera->setAutoDefault(false);
    setButtonGlyph(m_camera, TillGlyph::scanner, 24);
    m_camera->hide();
    connect(m_camera, &QPushButton::clicked, this, [this] { m_actions.cameraScan(); });

    m_held = new QPushButton;
    m_held->setObjectName(QStringLiteral("held-sales"));
    m_held->setProperty("variant", QStringLiteral("outlined"));
    m_held->setMinimumHeight(56);
    m_held->setAutoDefault(false);
    setButtonIcon(m_held, glyphIcon(Glyph::clipboardClock));
    connect(m_held, &QPushButton::clicked, this, [this] { m_actions.heldSales(); });

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(spacing);
    auto* field = new QVBoxLayout;
    field->setSpacing(2);
    field->addWidget(m_search);
    field->addWidget(m_message);
    searchRow->addLayout(field, 1);
    searchRow->addWidget(m_camera, 0, Qt::AlignTop);
    searchRow->addWidget(m_held, 0, Qt::AlignTop);

    m_chips = new QWidget;
    m_chipRow = new QHBoxLayout(m_chips);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(spacing);
    auto* chipStrip = new QScrollArea;
    chipStrip->setObjectName(QStringLiteral("category-strip"));
    chipStrip->setWidget(m_chips);
    // See-through, as the page scroll below: the window's background shows.
    m_chips->setAutoFillBackground(false);
    chipStrip->setWidgetResizable(true);
    chipStrip->setFrameShape(QFrame::NoFrame);
    chipStrip->viewport()->setAutoFillBackground(false);
    chipStrip->setFixedHeight(48);
    chipStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_tiles = new QWidget;
    m_tileGrid = new QGridLayout(m_tiles);
    m_tileGrid->setContentsMargins(0, 0, 0, 0);
    m_tileGrid->setSpacing(spacing);
    m_tileGrid->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    m_grid = new PageScrollArea;
    m_grid->setObjectName(QStringLiteral("product-grid"));
    m_grid->setPage(m_tiles);
    m_noProducts = new ThemedText(QString(), TextRole::bodyLarge,
                                  ColorRef::role(&ColorScheme::onSurfaceVariant));
    m_noProducts->setObjectName(QStringLiteral("no-products"));
    m_noProducts->setAlignment(Qt::AlignCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(spacing);
    column->addLayout(searchRow);
    column->addWidget(chipStrip);
    column->addWidget(m_grid, 1);
    column->addWidget(m_noProducts, 1);
    m_grid->hide();
    retranslate();
    showCategories({}, std::nullopt);
}

void CatalogPanel::setSellLayout(SellLayout layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    retranslate();
    m_placedColumns = 0;
    showItems(std::move(m_items));
}

void CatalogPanel::showCategories(const std::vector<Category>& categories,
                                  const std::optional<std::string>& selected)
{
    m_categories = categories;
    m_selected = selected;
    while (QLayoutItem* item = m_chipRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppLocalizations l = AppLocalizations::of(this);
    auto* group = new QButtonGroup(m_chips);
    auto add = [&](const QString& key, const QString& text, std::optional<std::string> id) {
        QPushButton* made = chip(key);
        made->setText(text);
        made->setChecked(id == selected);
        connect(made, &QPushButton::clicked, this, [this, id] { m_actions.categoryChosen(id); });
        group->addButton(made);
        m_chipRow->addWidget(made);
    };
    add(QStringLiteral("category-all"), l.filterAll(), std::nullopt);
    for (const Category& category : categories)
        add(QStringLiteral("category-") + QString::fromStdString(category.id()),
            QString::fromStdString(category.name()), category.id());
    m_chipRow->addStretch(1);
}

void CatalogPanel::showItems(std::vector<CatalogItem> items)
{
    m_items = std::move(items);
    m_placedColumns = 0;
    placeTiles();
}

int CatalogPanel::columnsFor(int width) const
{
    const int maxWidth = tileSize(m_layout).maxWidth;
    return std::max(1, (width + spacing + maxWidth - 1) / (maxWidth + spacing));
}

void CatalogPanel::placeTiles()
{
    // The panel's width, not the grid's: the grid may still be hidden and unsized.
    const QMargins margins = layout()->contentsMargins();
    const int width = this->width() - margins.left() - margins.right() -
        style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int columns = columnsFor(width);
    if (columns == m_placedColumns)
        return;
    m_placedColumns = columns;
    m_tiles->setUpdatesEnabled(false);
    while (QLayoutItem* item = m_tileGrid->takeAt(0))
        delete item; // the tiles stay, to be placed again
    const AppLocalizations l = AppLocalizations::of(this);
    const TileSize size = tileSize(m_layout);
    while (m_tilePool.size() < m_items.size())
        m_tilePool.push_back(
            new ProductTile([this](const CatalogItem& item) { m_actions.tapped(item); }));
    for (std::size_t i = 0; i < m_tilePool.size(); ++i) {
        ProductTile* tile = m_tilePool[i];
        if (i >= m_items.size()) {
            tile->empty();
            continue;
        }
        tile->fill(m_items[i], l, size);
        const int at = static_cast<int>(i);
        m_tileGrid->addWidget(tile, at / columns, at % columns);
        tile->show();
    }
    for (int c = 0; c < columns; ++c)
        m_tileGrid->setColumnStretch(c, 1);
    m_tiles->setUpdatesEnabled(true);
    m_grid->setVisible(!m_items.empty());
    m_noProducts->setVisible(m_items.empty());
}

void CatalogPanel::setMessage(const std::optional<QString>& message)
{
    m_message->setText(message);
}

void CatalogPanel::setHeldCount(int count)
{
    m_heldCount = count;
    retranslate();
}

void CatalogPanel::setCameraOffered(bool offered)
{
    m_camera->setVisible(offered);
}

void CatalogPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

void CatalogPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        tintScanMark();
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange) {
        retranslate();
        showCategories(m_categories, m_selected);
        m_placedColumns = 0;
        placeTiles();
    }
}

void CatalogPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    tintScanMark();
}

void CatalogPanel::tintScanMark()
{
    m_scanMark->setIcon(tintedIcon(tillIcon(TillGlyph::scanner), 20,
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
    m_held->setAccessibleName(held);
    // The phone shows the count on the icon alone; the other layouts the whole label.
    if (m_layout == SellLayout::phone) {
        m_held->setText(m_heldCount > 0 ? QString::number(m_heldCount) : QString());
        m_held->setMinimumWidth(56);
    } else {
        m_held->setText(held);
    }
    m_noProducts->setText(l.noProducts());
}

} // namespace pos::app
