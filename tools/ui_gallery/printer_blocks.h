// The printer settings page in the gallery: no printer, a network printer, two print queues and
// a failed search.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> printerBlocks();

} // namespace pos::gallery
