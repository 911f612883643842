// The till's scanned barcodes as app-wide state.
#pragma once

#include "pos_app/hardware/barcode_stream.h"
#include "pos_app/state/providers.h"

#include <memory>

namespace pos::app {

// One source for the whole program: every scanner and the camera feed it, every screen listens.
// It reads the monotonic clock of the state layer, and is closed when the provider is disposed.
extern const Provider<std::shared_ptr<AppBarcodeSource>> barcodeSourceProvider;

} // namespace pos::app
