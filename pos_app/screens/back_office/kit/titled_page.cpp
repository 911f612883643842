// Lays out the frame of a pushed back-office page.
#include "pos_app/screens/back_office/kit/titled_page.h"

#include "pos_app/screens/account/account_widgets.h"
#include "pos_app/ui/page_scroll_area.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {

// The stretch factors 1 : 1000 : 1 give `body` nearly all the width until it meets its maximum;
// the rest is then shared equally by the two sides. In 1000 pixels, a body held to 720 leaves
// about 140 on each side.
void layOutTitledPage(QWidget* screen, const QString& title, QWidget* body, int maxWidth)
{
    body->setMaximumWidth(maxWidth);
    auto* page = new QWidget;
    auto* list = new QVBoxLayout(page);
    list->setContentsMargins(24, 24, 24, 24);
    auto* across = new QHBoxLayout;
    across->addStretch(1);
    across->addWidget(body, 1000);
    across->addStretch(1);
    list->addLayout(across);
    // Takes the height a short body leaves free, so the body stays at the top.
    list->addStretch(1);
    auto* scroll = new PageScrollArea;
    scroll->setPage(page);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(appBar(paragraph(title, TextRole::titleLarge)));
    layout->addWidget(scroll, 1);
}

} // namespace pos::app
