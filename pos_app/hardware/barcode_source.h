// The till's one stream of scanned barcodes, fed by the scanners and the camera.
#pragma once

#include "pos_hardware/barcode_source.h"

#include <QString>

namespace pos::app {

// Screens subscribe through scanned(); each scan reaches, synchronously, the receivers connected
// when it is added.
class AppBarcodeSource : public hw::BarcodeSource {
    Q_OBJECT

public:
    using hw::BarcodeSource::BarcodeSource;

    // Broadcasts the trimmed code; a blank one is ignored.
    void add(const QString& code);
};

} // namespace pos::app
