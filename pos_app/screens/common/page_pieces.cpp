// Makes the small pieces screens are built of: wrapped text, columns, the loading bar and the
// app bar.
#include "pos_app/screens/common/page_pieces.h"

#include "pos_app/ui/page_back_button.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pos::app {

// Creates widgets without a parent, so each caller has to place the result in a layout or
// otherwise own it.
ThemedText* paragraph(const QString& text, TextLook look)
{
    auto* shown = new ThemedText(text, look);
    // Here 0 lifts the line limit, which lets the text wrap.
    shown->setMaxLines(0);
    return shown;
}

QWidget* column(const QList<QWidget*>& children, int spacing)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Adding a child hands it to the holder, which deletes it with itself.
    for (QWidget* child : children)
        layout->addWidget(child);
    return holder;
}

QWidget* loadingBar(const char* key)
{
    auto* bar = new QProgressBar;
    bar->setObjectName(QString::fromLatin1(key));
    // The range 0 to 0 shows a busy bar, as no progress is known.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    return bar;
}

QWidget* appBar(QWidget* title)
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("app-bar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->addWidget(titleRow(title), 1);
    return bar;
}

} // namespace pos::app
