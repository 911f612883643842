// The catalogue screens in the gallery: the lists screen on its taxes tab and the import screen
// with a finished job and its refused rows.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> catalogBlocks();

} // namespace pos::gallery
