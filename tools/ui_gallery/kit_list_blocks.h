// The back-office kit's lists, report and scan field in the gallery, with sample rows.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> kitListBlocks();

} // namespace pos::gallery
