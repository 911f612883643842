// Finding one product variant of the catalogue by a search on the server, for the back-office
// forms that add a line (a count, an order, a return).
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/providers.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace pos::app {

struct PickedVariant {
    std::string variantId;
    // The product's name, then " · " and the variant's own name when it has one.
    QString label;
    std::int64_t price = 0; // minor units
};

// The search dialog over `owner`'s window; none when it was dismissed.
QCoro::Task<std::optional<PickedVariant>> pickVariant(QWidget* owner, Providers& providers);

} // namespace pos::app
