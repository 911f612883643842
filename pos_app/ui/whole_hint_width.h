// How wide a text field must be to show its whole hint, for layouts that move its neighbours
// out of the way where a language's hint runs longer than the room beside them.
#pragma once

class QLineEdit;

namespace pos::app {

// The hint's width beside the frame, margins and icons that the field's own size hint holds
// around its room of 17 average characters.
int wholeHintWidth(const QLineEdit& field);

} // namespace pos::app
