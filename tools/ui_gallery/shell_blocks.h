// The gallery's blocks of the workspace shell: the sidebar in both widths, the module search and
// the module workspace, with an owner's module catalogue.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> shellBlocks();

} // namespace pos::gallery
