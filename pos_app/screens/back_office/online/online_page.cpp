// The page of the online store screens.
#include "pos_app/screens/back_office/online/online_page.h"

#include <QVBoxLayout>

namespace pos::app {

void fillWithPage(QWidget* screen, const VaPage::Params& params)
{
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new VaPage(params));
}

} // namespace pos::app
