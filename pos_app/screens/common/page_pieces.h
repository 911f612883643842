// The small pieces screens are built of: wrapped text, a column of widgets, the indicator of a
// view still loading, and the bar at the top of a page.
#pragma once

#include "pos_app/theme/type_scale.h"
#include "pos_app/ui/themed_text.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace pos::app {

// Wrapped text of any length.
ThemedText* paragraph(const QString& text, TextLook look = TextRole::bodyMedium);
// The widgets one under the other, `spacing` apart.
QWidget* column(const QList<QWidget*>& children, int spacing = 12);

// The indicator of a view whose content is still on its way.
QWidget* loadingBar(const char* key);
// The bar at the top of a page, holding its title at the start, after the back arrow that a
// pushed page shows.
QWidget* appBar(QWidget* title);

} // namespace pos::app
