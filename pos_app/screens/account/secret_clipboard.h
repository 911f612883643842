// Putting a secret (a two-factor key) on the system clipboard for a short while: it is taken off
// again after a minute, unless something else was copied meanwhile.
#pragma once

#include "pos_app/state/providers.h"

#include <QString>

#include <chrono>

class QWidget;

namespace pos::app {

inline constexpr std::chrono::seconds secretClipboardLifetime{60};

// The clearing outlives the view that copied: it belongs to `owner`'s window.
void copySecret(Providers& providers, QWidget* owner, const QString& secret);

} // namespace pos::app
