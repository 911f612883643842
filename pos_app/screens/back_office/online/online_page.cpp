// The page of the online store screens.
#include "pos_app/screens/back_office/online/online_page.h"

#include "pos_app/screens/common/page_frame.h"

#include <QVBoxLayout>

namespace pos::app {

void fillWithPage(QWidget* screen, const OnlinePage& page)
{
    framePage(screen, page.title, page.actions)
        .body->addWidget(scrolledBody(page.children, centredColumn(page.maxWidth), 0), 1);
}

} // namespace pos::app
