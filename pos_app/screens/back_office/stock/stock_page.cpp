// The bar and the column of the stock screens.
#include "pos_app/screens/back_office/stock/stock_page.h"

#include "pos_app/screens/account/account_widgets.h"
#include "pos_app/ui/page_scroll_area.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pos::app {

// Builds the layouts the stock screens share. layOutStockPage fills a screen with a bar over a
// body, listPage and scrollingColumn wrap content in a page inside a PageScrollArea, and
// quantityField makes a line edit for figures. The functions keep no state, and the widgets they
// return have no parent yet, so the caller must put them into a layout or give them one.
void layOutStockPage(QWidget* screen, const QString& title, QWidget* body,
                     const QList<QWidget*>& barActions)
{
    auto* titleText = paragraph(title, TextRole::titleLarge);
    titleText->setObjectName(QStringLiteral("page-title"));
    QWidget* bar = appBar(titleText);
    // The cast is unchecked: it relies on appBar laying its bar out in a QHBoxLayout.
    for (QWidget* action : barActions)
        static_cast<QHBoxLayout*>(bar->layout())->addWidget(action);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(body, 1);
}

QWidget* listPage(QWidget* list)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list);
    column->addStretch(1);
    auto* scroll = new PageScrollArea;
    scroll->setPage(page);
    return scroll;
}

QLineEdit* quantityField(const QString& key, const QString& label, const QString& text,
                         bool signedQuantity)
{
    constexpr int width = 130;
    auto* field = new QLineEdit(text);
    field->setObjectName(key);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    // Figures are typed left to right in every language, so a minus stays in front.
    field->setLayoutDirection(Qt::LeftToRight);
    field->setAlignment(Qt::AlignRight);
    field->setInputMethodHints(signedQuantity ? Qt::ImhPreferNumbers : Qt::ImhFormattedNumbersOnly);
    field->setFixedWidth(width);
    return field;
}

QWidget* scrollingColumn(const QList<QWidget*>& children, int maxWidth)
{
    QWidget* content = column(children, 12);
    content->setMaximumWidth(maxWidth);
    auto* page = new QWidget;
    auto* list = new QVBoxLayout(page);
    list->setContentsMargins(24, 16, 24, 24);
    auto* across = new QHBoxLayout;
    across->addStretch(1);
    // A stretch of 1000 against 1 on each side gives the content nearly all the width until it
    // reaches maxWidth; the sides then share the rest, which centres it. With 1000 pixels inside
    // the margins and a maxWidth of 720, about 140 are left on each side.
    across->addWidget(content, 1000);
    across->addStretch(1);
    list->addLayout(across);
    list->addStretch(1);
    auto* scroll = new PageScrollArea;
    scroll->setPage(page);
    return scroll;
}

} // namespace pos::app
