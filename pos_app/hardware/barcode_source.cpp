// Turning raw scanner text into broadcast scans.
#include "pos_app/hardware/barcode_source.h"

namespace pos::app {

void AppBarcodeSource::add(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return;
    emit scanned(hw::BarcodeScan(trimmed));
}

} // namespace pos::app
