// The purchasing screens in the gallery: a supplier's account, an order received in part, the
// order and return forms, the payables and their payment, loaded from canned answers.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> purchasingBlocks();

} // namespace pos::gallery
