// The person's side of a started task's failure: told in the snack bar of the window it was
// started from, in that window's language.
#pragma once

namespace pos::app {

class Providers;

// Sets failureTellerProvider of `providers` to the snack bar's. Before its first read.
void installFailureTeller(Providers& providers);

} // namespace pos::app
