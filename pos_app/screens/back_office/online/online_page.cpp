// The page of the online store screens.
#include "pos_app/screens/back_office/online/online_page.h"

#include "pos_app/ui/page_back_button.h"

#include <QVBoxLayout>

namespace pos::app {

void fillWithPage(QWidget* screen, const VaPage::Params& params)
{
    VaPage::Params withBack = params;
    // Shown only on a page pushed over another (an order, a store's form): the way back to it.
    withBack.children.prepend(new PageBackButton);
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new VaPage(withBack));
}

} // namespace pos::app
