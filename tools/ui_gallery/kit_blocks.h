// The back-office kit in the gallery: the loader's states, the problem panels, the dialogs and
// the filter bar.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::app {
class Providers;
}

namespace pos::gallery {

QList<GalleryBlock> kitBlocks();

// A back-office client over an address that never resolves: a sample whose loads answer on
// their own sends nothing.
void idleClient(app::Providers& providers);

} // namespace pos::gallery
