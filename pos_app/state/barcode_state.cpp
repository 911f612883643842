// The program's one barcode source.
#include "pos_app/state/barcode_state.h"

namespace pos::app {

const Provider<std::shared_ptr<AppBarcodeSource>> barcodeSourceProvider([](Ref) {
    return std::make_shared<AppBarcodeSource>();
});

} // namespace pos::app
