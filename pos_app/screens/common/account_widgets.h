// The small pieces every account screen is built of: wrapped text, a column of widgets, and the
// slot in which a view gives way to the step that follows it.
#pragma once

#include "pos_app/theme/type_scale.h"
#include "pos_app/ui/themed_text.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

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

// Shows one view at a time; showing another deletes the one before (later, since the change
// often starts in a click of that view).
class ViewSlot : public QWidget {
    Q_OBJECT
public:
    explicit ViewSlot(QWidget* parent = nullptr);

    void showView(QWidget* view);
    QWidget* current() const { return m_current; }

private:
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_current;
};

} // namespace pos::app
