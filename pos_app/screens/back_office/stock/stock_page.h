// The frame of the stock screens: a bar with the title (and the back arrow of a pushed page),
// then the screen's content; and the scrolling column the forms and details are laid out in.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace pos::app {

// Lays `screen` out as the bar with `title` and `barActions` at its end over `body`, which
// takes the rest of the height.
void layOutStockPage(QWidget* screen, const QString& title, QWidget* body,
                     const QList<QWidget*>& barActions = {});

// `children` one under the other, 12 apart, in a scrolling page at most `maxWidth` wide.
QWidget* scrollingColumn(const QList<QWidget*>& children, int maxWidth = 720);

} // namespace pos::app
