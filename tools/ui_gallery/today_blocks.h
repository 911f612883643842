// The back-office home and the today report in the gallery: the home of an owner, a stock clerk
// and a user without a role, today's figures loaded and failed, the report on a desktop and a
// phone.
#pragma once

#include "tools/ui_gallery/gallery_blocks.h"

namespace pos::gallery {

QList<GalleryBlock> todayBlocks();

} // namespace pos::gallery
