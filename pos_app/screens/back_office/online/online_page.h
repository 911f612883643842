// The page every online store screen stands in.
#pragma once

#include "pos_app/ui/va_page.h"

namespace pos::app {

// Fills `screen` edge to edge with a scrolling back-office page of `params`, with the back
// arrow over its content when a page stack pushed it over another.
void fillWithPage(QWidget* screen, const VaPage::Params& params);

} // namespace pos::app
