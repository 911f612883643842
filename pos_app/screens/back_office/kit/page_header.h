// The parts of a back-office page: the bar at its top (the back arrow when the page stands over
// another, the page's title and its actions at the end) and the scrolling body under it.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace pos::app {

// The title is "page-title"; the actions keep their own names and order.
QWidget* pageHeader(const QString& title, const QList<QWidget*>& actions = {});
// `content` at the top of a scrolling page, on the start side and at most `maxWidth` wide.
QWidget* pageBody(QWidget* content, int maxWidth);

} // namespace pos::app
