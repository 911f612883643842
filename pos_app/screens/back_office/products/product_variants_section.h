// The lower half of the product editor: a card per variant with its price, SKU, barcodes and
// pack sizes, and the buttons that add, change, switch, delete and set reorder levels.
#pragma once

#include "pos_app/state/manager_session_notifier.h"

class QWidget;

namespace pos::app {

struct ProductChoices;
class VariantEditor;

// Every button hands itself to `editor` as the control its write holds.
QWidget* variantsSection(const ProductChoices& choices, VariantEditor& editor);

} // namespace pos::app
