// The text and the kind of a failed back-office call, for screens that cannot see the server's
// failure itself.
#pragma once

#include <QString>

#include <exception>

namespace pos::app {

class AppLocalizations;

// What the problem panel draws for a failure: a refused right (no retry), an unreachable
// server, or anything else.
enum class ManagerFailure { forbidden, offline, other };

ManagerFailure managerFailureOf(const std::exception_ptr& error);

// The server unreachable or timed out, the call not allowed and the manager's sign-in ended
// have their own texts; any other server failure reads as its code or kind, anything else
// through errorMessage.
QString managerErrorMessage(const AppLocalizations& l, const std::exception_ptr& error);
// A sign-in's failure text: managerErrorMessage, except that a suspended account is told so, as
// the refusal is the person's own standing and not a right this screen lacks.
QString managerSignInErrorMessage(const AppLocalizations& l, const std::exception_ptr& error);

// Whether a write that failed so may still have been recorded: its answer was lost (the
// connection dropped, the time ran out), the server failed on its side (5xx) or answered a
// success that does not read. `writeAnswered` tells that the server had answered a write of
// the call with a success: then any failure but the server's own refusal of a later request
// (a reader that could not read that answer) leaves the write maybe recorded.
bool writeMayBeRecorded(const std::exception_ptr& error, bool writeAnswered = false);

// Whether the server refused a write because its key already stands for a write of other
// content ("idempotency_conflict"): a try before this one was recorded, as it was then sent.
bool keyTakenByEarlierTry(const std::exception_ptr& error);

// The first message of the first field the server refused that has one, exactly as the server
// wrote it; without one, managerErrorMessage.
QString accountingError(const AppLocalizations& l, const std::exception_ptr& error);

} // namespace pos::app
