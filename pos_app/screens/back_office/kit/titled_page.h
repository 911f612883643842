// The frame of a back-office page pushed over another: the app bar with its title (after the
// back arrow a pushed page shows), then the page's column, scrolling when it does not fit.
#pragma once

#include <QString>

class QWidget;

namespace pos::app {

// Lays `screen` out as such a page around `body`, which is centred and at most `maxWidth` wide.
void layOutTitledPage(QWidget* screen, const QString& title, QWidget* body, int maxWidth = 720);

} // namespace pos::app
