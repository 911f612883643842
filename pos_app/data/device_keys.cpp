// The device value keys made from a series or a sale id.
#include "pos_app/data/device_keys.h"

namespace pos::app {

std::string DeviceKeys::overflow(std::string_view series)
{
    return "overflow." + std::string(series);
}

std::string DeviceKeys::rvSaleLots(std::string_view saleId)
{
    return "rv.sale_lots." + std::string(saleId);
}

} // namespace pos::app
