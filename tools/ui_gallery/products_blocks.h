// The products screens in the gallery: the list with its tags, prices and the unmatched-code
// card, the add form with a taken barcode and field messages, and a detail with packs and stock
// below zero.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> productsBlocks();

} // namespace pos::gallery
