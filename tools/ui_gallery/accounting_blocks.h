// The accounting screens in the gallery: the home before and after the books are on, a trial
// balance, the expense list and the form of a new expense.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> accountingBlocks();

} // namespace pos::gallery
