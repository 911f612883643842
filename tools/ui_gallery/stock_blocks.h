// The stock screens in the gallery: both forms with lines and an error, the transfers list, a
// draft transfer and the low-stock list, loaded from canned answers.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> stockBlocks();

} // namespace pos::gallery
