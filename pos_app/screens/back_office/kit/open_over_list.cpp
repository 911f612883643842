// Opening a page over a list and loading the list again in its place.
#include "pos_app/screens/back_office/kit/open_over_list.h"

#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"

#include <QPointer>

namespace pos::app {

bool openOverList(ManagerLoaderBase* list, QWidget* page)
{
    // Taken now: once the page has gone, the focus is no longer on the row that opened it.
    std::optional<KeptPlace> place = list->placeShown();
    return push(list, page, [list = QPointer(list), place = std::move(place)] {
        if (!list)
            return;
        if (place)
            list->keepPlace(*place);
        list->reload();
    });
}

} // namespace pos::app
