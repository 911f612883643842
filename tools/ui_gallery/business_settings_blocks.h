// The back office's settings in the gallery: the registers, the POS settings, the receipt
// templates and the business settings with the currency open and fixed, loaded from canned
// answers.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> businessSettingsBlocks();

} // namespace pos::gallery
