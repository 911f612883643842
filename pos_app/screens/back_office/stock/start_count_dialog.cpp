// The start dialog of a count.
#include "pos_app/screens/back_office/stock/start_count_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/stock/choice_box.h"
#include "pos_app/screens/back_office/stock/stock_places.h"
#include "pos_app/screens/common/row_pieces.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Asks for one of the locations passed in and answers with its id; the start button stays off when
// none is chosen at the outset.
constexpr int dialogWidth = 380;

} // namespace

StartCountDialog::StartCountDialog(QWidget* owner, const AllPages<Place>& places)
    : ResultDialog(owner, AppLocalizations::of(owner).invStartCount(), dialogWidth)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* location = new ChoiceBox(QStringLiteral("count-location"));
    location->setAccessibleName(l.opsLocation());
    // Passes no preferred location. When defaultPlace() finds none, the box gets no starting
    // entry.
    const auto first = defaultPlace(places.items, std::nullopt);
    location->setEntries(placeChoices(places.items),
                         first ? std::optional(QString::fromStdString(*first)) : std::nullopt);
    content()->addWidget(captioned(l.opsLocation(), withCutShortNote(location, places)));
    addAction(l.cancel(), "count-start-cancel", false, [this] { reject(); });
    // Reads the box at the press, so a location changed after opening is the one answered.
    QPushButton* start = addAction(l.invStartCount(), "count-start", true, [this, location] {
        if (const auto id = location->currentId())
            finish(*id);
    });
    // Must come after setEntries(), which decides whether the box has a current id.
    start->setEnabled(location->currentId().has_value());
    location->setFocus();
}

} // namespace pos::app
