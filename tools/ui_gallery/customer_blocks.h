// The customer screens in the gallery: the list, an account and the payment dialog, loaded
// from canned answers.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> customerBlocks();

} // namespace pos::gallery
