// The gallery's blocks of the till status, sync and support screens, each over a provider
// container of its own with sample state.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> statusBlocks();

} // namespace pos::gallery
