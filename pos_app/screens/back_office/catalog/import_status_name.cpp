// An import job's status as the person reads it.
#include "pos_app/screens/back_office/catalog/import_status_name.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/server_word.h"

namespace pos::app {

// Looks the server's status word up in a table of four known words and returns the matching text
// in the person's language; shownServerWord settles what a word outside the table shows.
QString importStatusName(const AppLocalizations& l, const QString& status)
{
    return shownServerWord(status,
                           {
                               {"pending", l.catImportPending()},
                               {"processing", l.catImportProcessing()},
                               {"completed", l.catImportCompleted()},
                               {"failed", l.catImportFailed()},
                           });
}

} // namespace pos::app
