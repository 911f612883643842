// The page every online store screen stands in.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace pos::app {

struct OnlinePage {
    QString title;
    QList<QWidget*> actions;  // at the title row's end
    QList<QWidget*> children; // one under the other, scrolled under the title row
    int maxWidth;
};

// Lays `screen` out as a back-office page: the title row (the back arrow on a page pushed over
// another, the title, the actions), then the children centred across a scrolled body.
void fillWithPage(QWidget* screen, const OnlinePage& page);

} // namespace pos::app
