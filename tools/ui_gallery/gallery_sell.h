// The sell screen in the gallery: phone, tablet and desktop, and the desktop beside the till's
// expanded sidebar, each with a filled cart.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> sellBlocks();

} // namespace pos::gallery
