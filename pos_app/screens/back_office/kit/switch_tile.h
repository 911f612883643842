// A switch row of a back-office form: its label, and a switch that a tap turns over.
#pragma once

#include <QString>

namespace pos::app {

class ChoiceTile;

// The tile is "key"; it starts `on`.
ChoiceTile* switchTile(const QString& key, const QString& label, bool on);

} // namespace pos::app
