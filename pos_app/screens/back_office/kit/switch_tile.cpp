// Makes a back-office form's switch row: a choice tile with its label that a tap turns over.
#include "pos_app/screens/back_office/kit/switch_tile.h"

#include "pos_app/ui/choice_tile.h"

namespace pos::app {

ChoiceTile* switchTile(const QString& key, const QString& label, bool on)
{
    auto* tile = new ChoiceTile(ChoiceTile::Mark::toggle, {});
    tile->setObjectName(key);
    tile->setTexts(label);
    tile->setChecked(on);
    QObject::connect(tile, &QAbstractButton::clicked, tile,
                     [tile] { tile->setChecked(!tile->isChecked()); });
    return tile;
}

} // namespace pos::app
