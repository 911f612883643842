// A refused import row's reason as the person reads it.
#include "pos_app/screens/back_office/catalog/import_row_error.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/server_word.h"

namespace pos::app {

QString importRowError(const AppLocalizations& l, const QString& message)
{
    // The server's column names stand in two of its sentences as they are in the file's header.
    return shownServerWord(
        message,
        {
            {"The name is missing.", l.catImportRowNoName()},
            {"The price is not an amount.", l.catImportRowBadPrice()},
            {"The cost is not an amount.", l.catImportRowBadCost()},
            {"The pack price is not an amount.", l.catImportRowBadPackPrice()},
            {"The opening_quantity is not a number.", l.catImportRowBadOpeningQuantity()},
            {"The pack_quantity is not a number.", l.catImportRowBadPackQuantity()},
            {"The barcode is already in use.", l.barcodeTakenUnknown()},
        });
}

} // namespace pos::app
