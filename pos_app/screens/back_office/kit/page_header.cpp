// The page header (back arrow, title, actions) and the page body.
#include "pos_app/screens/back_office/kit/page_header.h"

#include "pos_app/ui/page_back_button.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QWidget>

namespace pos::app {

QWidget* pageHeader(const QString& title, const QList<QWidget*>& actions)
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("page-header"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(8);
    auto* shownTitle = new ThemedText(title, TextRole::titleLarge);
    shownTitle->setObjectName(QStringLiteral("page-title"));
    // Mostly the name of what the page shows.
    shownTitle->setOwnDirection(true);
    row->addWidget(titleRow(shownTitle), 1);
    for (QWidget* action : actions)
        row->addWidget(action, 0, Qt::AlignVCenter);
    return bar;
}

QWidget* pageBody(QWidget* content, int maxWidth)
{
    content->setMaximumWidth(maxWidth);
    auto* page = new QWidget;
    auto* across = new QHBoxLayout(page);
    across->setContentsMargins(24, 8, 24, 24);
    // As wide as the room allows up to its most; what is left stays at the end side.
    across->addWidget(content, 1, Qt::AlignTop);
    across->addStretch(0);
    auto* scroll = new PageScrollArea;
    scroll->setPage(page);
    return scroll;
}

} // namespace pos::app
