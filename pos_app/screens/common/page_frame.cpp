// The back-office page frame: the title row and the scrolled body.
#include "pos_app/screens/common/page_frame.h"

#include "pos_app/screens/common/floating_room.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/ui/page_back_button.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {

PageFrame framePage(QWidget* screen, const QString& title, const QList<QWidget*>& actions)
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
    // A long title runs onto a second line on a narrow window rather than being cut.
    shownTitle->setMaxLines(0);
    row->addWidget(titleRow(shownTitle), 1);
    auto* actionRow = new QHBoxLayout;
    actionRow->setSpacing(8);
    row->addLayout(actionRow);
    for (QWidget* action : actions)
        actionRow->addWidget(action, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    column->addLayout(body, 1);
    return {shownTitle, actionRow, body};
}

BodyShape unpadded()
{
    return {.margins = {}};
}

BodyShape listColumn()
{
    return {.margins = {16, 0, 16, 16}};
}

BodyShape centredColumn(int maxWidth)
{
    return {.margins = {24, 16, 24, 24}, .maxWidth = maxWidth, .centred = true};
}

QWidget* scrolledBody(QWidget* content, const BodyShape& shape)
{
    content->setMaximumWidth(shape.maxWidth);
    auto* page = new QWidget;
    auto* down = new QVBoxLayout(page);
    down->setContentsMargins(shape.margins);
    down->setSpacing(0);
    auto* across = new QHBoxLayout;
    across->setContentsMargins(0, 0, 0, 0);
    // As wide as the room allows up to its most; what is left goes to the end side, or to
    // both sides of a centred body.
    if (shape.centred)
        across->addStretch(1);
    across->addWidget(content, shape.centred ? 1000 : 1);
    across->addStretch(shape.centred ? 1 : 0);
    down->addLayout(across);
    down->addWidget(floatingRoom());
    // What the content does not take stays below it: its rows keep their own height.
    down->addStretch(1);
    auto* scroll = new PageScrollArea;
    scroll->setObjectName(QStringLiteral("page-body"));
    scroll->setPage(page);
    return scroll;
}

QWidget* scrolledBody(const QList<QWidget*>& parts, const BodyShape& shape, int spacing)
{
    return scrolledBody(column(parts, spacing), shape);
}

} // namespace pos::app
