// A field at least as wide as its placeholder, so "Quantity" never reads "Quan…".
#pragma once

class QLineEdit;

namespace pos::app {

// From now on the field's least width shows the whole placeholder in the field's font (and is
// never below `leastWidth`), again after every change of font or style; call it again after
// setting another placeholder.
void keepPlaceholderWhole(QLineEdit* field, int leastWidth = 0);

} // namespace pos::app
