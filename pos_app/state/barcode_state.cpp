// The program's one barcode source.
#include "pos_app/state/barcode_state.h"

#include "pos_app/state/clock_providers.h"

namespace pos::app {

const Provider<std::shared_ptr<AppBarcodeSource>> barcodeSourceProvider([](Ref ref) {
    auto source = std::make_shared<AppBarcodeSource>(ref.watch(monotonicClockProvider));
    // The callback shares ownership, so the source still exists to be closed at disposal even if
    // nobody else holds it.
    ref.onDispose([source] { source->close(); });
    return source;
});

} // namespace pos::app
