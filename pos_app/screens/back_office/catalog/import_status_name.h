// An import job's status as the person reads it.
#pragma once

#include <QString>

namespace pos::app {

class AppLocalizations;

// The job's status in the person's language; a status the server has newly added, as sent.
QString importStatusName(const AppLocalizations& l, const QString& status);

} // namespace pos::app
