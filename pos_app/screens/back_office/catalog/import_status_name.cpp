// An import job's status as the person reads it.
#include "pos_app/screens/back_office/catalog/import_status_name.h"

#include "pos_app/l10n/app_localizations.h"

#include <utility>

namespace pos::app {

QString importStatusName(const AppLocalizations& l, const QString& status)
{
    const std::pair<const char*, QString> names[] = {
        {"pending", l.catImportPending()},
        {"processing", l.catImportProcessing()},
        {"completed", l.catImportCompleted()},
        {"failed", l.catImportFailed()},
    };
    for (const auto& [sent, name] : names)
        if (status == QLatin1String(sent))
            return name;
    return status;
}

} // namespace pos::app
