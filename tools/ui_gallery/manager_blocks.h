// The manager tools and the device screens in the gallery: the sign-in at its code step, the
// home, an active and a removed till, and a pairing code.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> managerBlocks();

} // namespace pos::gallery
