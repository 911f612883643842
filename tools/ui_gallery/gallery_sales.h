// The sales history in the gallery: the screen at the three till layouts, its sale dialog and
// the return and void dialogs.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> salesBlocks();

} // namespace pos::gallery
