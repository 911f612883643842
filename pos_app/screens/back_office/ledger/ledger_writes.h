// The ledger screens' writes (writeThenReload, kit) and the add button of their title row.
#pragma once

#include "pos_app/screens/back_office/kit/write_then_reload.h"

class QPushButton;

namespace pos::app {

// A filled button of the title row with the add sign, "key" as its objectName.
QPushButton* addButton(const char* key);

} // namespace pos::app
