// The frame of every back-office screen: the title row (the back arrow a pushed page shows, the
// title, the screen's actions at its end), then whatever stands under it (a search or filters
// row, the body). A scrolled body keeps its content at the top of the page, as tall as the
// content asks: a short list never stretches its rows to the page's height. The problem and
// empty states come from the body's ManagerLoader (or ProblemRoom) and the RowList in it.
#pragma once

#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace pos::app {

class ThemedText;

struct PageFrame {
    ThemedText* title;    // "page-title"
    QHBoxLayout* actions; // the title row's end, in the order added
    QVBoxLayout* body;    // under the title row, top to bottom
};

// Lays `screen` out as a back-office page; its title row is "page-header".
PageFrame framePage(QWidget* screen, const QString& title, const QList<QWidget*>& actions = {});

// Where a scrolled body's content stands in the page.
struct BodyShape {
    QMargins margins = {24, 8, 24, 24};
    int maxWidth = QWIDGETSIZE_MAX;
    // Centred across the page; on the start side otherwise.
    bool centred = false;
};

// The content edge to edge: it keeps its own margins.
BodyShape unpadded();
// A list across the page, 16 from its sides.
BodyShape listColumn();
// A form or a detail centred across the page, at most `maxWidth` wide.
BodyShape centredColumn(int maxWidth);

// `content` at the top of a scrolling page ("page-body"), as tall as it asks.
QWidget* scrolledBody(QWidget* content, const BodyShape& shape = {});
// `parts` one under the other, `spacing` apart, as one scrolled body.
QWidget* scrolledBody(const QList<QWidget*>& parts, const BodyShape& shape, int spacing = 12);

} // namespace pos::app
