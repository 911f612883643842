// The gallery's blocks of touch mode: the window bar and the on-screen keyboard under a screen.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> touchBlocks();

} // namespace pos::gallery
