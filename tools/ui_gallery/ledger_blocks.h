// The books kept by hand in the gallery: the chart, the journal entries, a manual entry
// balanced and not, the periods and a reconciliation in progress and completed.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> ledgerBlocks();

} // namespace pos::gallery
