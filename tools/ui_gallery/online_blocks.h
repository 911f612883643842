// The online store's screens in the gallery, with sample orders, stores and products.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> onlineBlocks();

} // namespace pos::gallery
