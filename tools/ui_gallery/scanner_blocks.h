// The scanner settings page and the camera page in the gallery, with sample scans.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> scannerBlocks();

} // namespace pos::gallery
