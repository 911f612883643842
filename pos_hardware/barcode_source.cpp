// A scan's check that it holds a code.
#include "pos_hardware/barcode_source.h"

#include "pos_core/errors.h"

namespace pos::hw {

BarcodeScan::BarcodeScan(QString code) : m_code(std::move(code))
{
    if (m_code.trimmed().isEmpty())
        throw core::ArgumentError("A scan needs a code", "code", m_code.toStdString());
}

} // namespace pos::hw
