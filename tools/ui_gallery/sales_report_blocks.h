// The sales reports screen in the gallery, loaded from canned answers.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> salesReportBlocks();

} // namespace pos::gallery
