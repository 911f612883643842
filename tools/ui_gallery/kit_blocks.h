// The back-office kit in the gallery: the loader's states, the problem panels, the dialogs and
// the filter bar.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> kitBlocks();

} // namespace pos::gallery
