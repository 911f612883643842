// The gallery's blocks of the app's frame: the shell around a routed page at a desktop, a tablet
// and a phone width, and the gate's loading page and error card.
#pragma once

#include "tools/ui_gallery/gallery_sample.h"

#include <string>

namespace pos::gallery {

// A sample holding the container the shell reads, with no services open: the routed pages are
// the empty pages of screens that are not in the table.
class FrameHost : public Sample {
public:
    explicit FrameHost(Language language);

    FrameHost* signedIn(const std::string& name, const std::string& role, bool manager);
    // Goes to the location and puts the routed page in the window.
    FrameHost* at(const QString& location);
};

QList<GalleryBlock> frameBlocks();

} // namespace pos::gallery
