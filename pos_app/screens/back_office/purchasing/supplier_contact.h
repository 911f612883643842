// How a supplier is reached, as the screens show it.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>

#include <vector>

namespace pos::app {

// The contact person and the phone, and the e-mail when `withEmail`, each left out unless it is
// a text; the name keeps its own direction and the phone and e-mail read left to right, so that
// in a right-to-left language "+1 555" stays as it is written.
std::vector<QString> supplierContact(const Supplier& supplier, bool withEmail);

} // namespace pos::app
