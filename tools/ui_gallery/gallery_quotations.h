// The quotations screen in the gallery: two panes on the desktop, cards on a phone, and the
// quotation in its dialog and full-screen forms.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> quotationBlocks();

} // namespace pos::gallery
