// The shift page, the cash dialog, the Z report summary and the settings hub in the gallery,
// with sample state, in their layouts.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> shiftBlocks();

} // namespace pos::gallery
