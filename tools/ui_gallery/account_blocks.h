// The gallery's blocks of the account screens and the till's set-up steps, each over a provider
// container of its own with sample state and no server.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> accountBlocks();

} // namespace pos::gallery
