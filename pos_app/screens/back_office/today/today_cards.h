// The two shapes the today figures stand in: rows of equal cards and a titled card.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace pos::app {

// `cards` in rows of `perRow` equal columns, `gap` apart both ways; the cards of a row share one
// height and a short last row keeps its cards' width, its other cells left empty.
QWidget* figureRows(const QList<QWidget*>& cards, int perRow, int gap);

// A card with `title` over `body`.
QWidget* titledCard(const QString& title, QWidget* body);

} // namespace pos::app
