// The keys that press a focused control of ours: Enter, Return and the keypad's Enter, as Space
// does. A person moving with Tab or the arrows opens what they stand on with Enter, as they would
// a button of a dialog; Qt's own buttons other than push buttons take only Space.
#pragma once

class QAbstractButton;
class QKeyEvent;

namespace pos::app {

// Clicks `button` for an Enter, Return or keypad Enter with no other modifier: once per press,
// a held key once. True when the key was the button's; with Ctrl, Alt, Shift or Meta it is not,
// and goes on to the parent (a dialog's default button).
bool pressOnEnter(QAbstractButton& button, const QKeyEvent& event);

// `button`, which leaves Enter to its parent itself (a tool button), takes it as pressOnEnter does.
void takeEnterAsPress(QAbstractButton* button);

} // namespace pos::app
