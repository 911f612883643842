// The team, stores and devices screens in the gallery, loaded from canned answers, with the
// add-employee form showing its refusals and the suspend dialog.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> teamBlocks();

} // namespace pos::gallery
