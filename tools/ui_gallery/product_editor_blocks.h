// The product editor in the gallery: a product waiting for approval with two variants, their
// barcodes and pack sizes, the reorder form of a variant, and the list of products waiting.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> productEditorBlocks();

} // namespace pos::gallery
