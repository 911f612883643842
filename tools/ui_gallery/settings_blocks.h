// The device settings pages in the gallery: screen and start-up, and the language.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> settingsBlocks();

} // namespace pos::gallery
