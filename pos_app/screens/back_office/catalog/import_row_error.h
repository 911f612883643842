// Why the server refused a row of a product import, as the person reads it.
#pragma once

#include <QString>

namespace pos::app {

class AppLocalizations;

// The server's reason in the person's language; a reason it has newly added, as sent. The
// server writes its reasons as English sentences, so only whole sentences it is known to write
// are matched.
QString importRowError(const AppLocalizations& l, const QString& message);

} // namespace pos::app
