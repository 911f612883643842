// The frame of the stock screens: a bar with the title (and the back arrow of a pushed page),
// then the screen's content; and the scrolling column the forms and details are laid out in.
#pragma once

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace pos::app {

// Lays `screen` out as the bar with `title` and `barActions` at its end over `body`, which
// takes the rest of the height.
void layOutStockPage(QWidget* screen, const QString& title, QWidget* body,
                     const QList<QWidget*>& barActions = {});

// `children` one under the other, 12 apart, in a scrolling page at most `maxWidth` wide.
QWidget* scrollingColumn(const QList<QWidget*>& children, int maxWidth = 720);

// A list at the top of a scrolling page: a short list keeps its rows' own height.
QWidget* listPage(QWidget* list);

// The field a line's quantity is typed into, at the end of its row: `label` as its placeholder
// and name, the figure right-aligned, the number pad on a touch till unless the quantity may
// be below zero (the pad has no minus, so such a field asks for the full keyboard).
QLineEdit* quantityField(const QString& key, const QString& label, const QString& text,
                         bool signedQuantity);

} // namespace pos::app
