// The till's shared blocks in the gallery: the dialogs in their usual states, the total and
// figure rows and the snack bar.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> tillBlocks();

} // namespace pos::gallery
