// Lays the today figures out: rows of equal cards, and a titled card around a body.
#include "pos_app/screens/back_office/today/today_cards.h"

#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/themed_text.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {

QWidget* figureRows(const QList<QWidget*>& cards, int perRow, int gap)
{
    perRow = std::max(perRow, 1);
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(gap);
    for (int column = 0; column < perRow; ++column)
        grid->setColumnStretch(column, 1);
    for (qsizetype i = 0; i < cards.size(); ++i)
        grid->addWidget(cards[i], static_cast<int>(i / perRow), static_cast<int>(i % perRow));
    return rows;
}

QWidget* titledCard(const QString& title, QWidget* body)
{
    auto* card = new RoundedBox(ColorRef::role(&ColorScheme::surfaceContainerLow), 16);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // A narrow card (the home beside the till's sidebar) wraps its title rather than cut it.
    auto* heading = new ThemedText(title, TextLook(TextRole::titleSmall).withWeight(600));
    heading->setMaxLines(0);
    column->addWidget(heading);
    column->addWidget(body);
    // A card made as tall as its neighbour keeps its title and body at the top.
    column->addStretch(1);
    return card;
}

} // namespace pos::app
