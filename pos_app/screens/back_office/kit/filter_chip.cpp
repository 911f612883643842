// Makes a checkable chip above a back-office list, named by its control key, for one status,
// type or flag the list is filtered by.
#include "pos_app/screens/back_office/kit/filter_chip.h"

#include <QPushButton>

namespace pos::app {

QPushButton* filterChip(const QString& key, const QString& label, bool checked)
{
    auto* chip = new QPushButton(label);
    chip->setObjectName(key);
    chip->setProperty("variant", QStringLiteral("chip"));
    chip->setCheckable(true);
    chip->setChecked(checked);
    chip->setAutoDefault(false);
    return chip;
}

} // namespace pos::app
