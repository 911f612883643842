// The two steps of ending a TCP connection in order that Qt's sockets do not offer: this side
// stops sending while still reading, and a look at whether the far end has already stopped.
#pragma once

#include <QtGlobal>

namespace pos::app {

// Sends the end of this side's stream (the far end reads it after everything written before),
// keeping the connection open for reading. False when the system refuses.
bool endSending(qintptr descriptor);

// True when the far end has already ended its stream or reset the connection, whether or not
// that has been read yet.
bool farEndHasEnded(qintptr descriptor);

} // namespace pos::app
