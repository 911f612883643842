// The stock screens in the gallery: both forms with lines and an error, the transfers list, a
// draft transfer, the low-stock list, the levels, the movements, the counts, an open and a
// completed count and an adjustment, loaded from canned answers.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> stockBlocks();

} // namespace pos::gallery
