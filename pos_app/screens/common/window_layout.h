// Which arrangement a screen takes: the window's width class, and from it, the pointer the
// device offers and the touch mode, the phone, tablet or desktop layout.
#pragma once

#include "pos_app/state/providers.h"

class QWidget;

namespace pos::app {

enum class LayoutClass { compact, medium, expanded };
// In this order: the screens pick grid and column sizes by its position.
enum class SellLayout { phone, tablet, desktop };

inline constexpr int mediumFromWidth = 600;
inline constexpr int expandedFromWidth = 840;

// Compact below 600 logical pixels, medium below 840, expanded from 840.
LayoutClass layoutClassFor(int width);
// Phone when compact; desktop when expanded with a mouse and touch mode off; tablet otherwise.
SellLayout sellLayoutFor(int width, bool hasMouse, bool touchMode);

// The layout of `widget`'s window as it stands. Settings still loading count as touch mode off.
struct WindowLayout {
    LayoutClass width = LayoutClass::expanded;
    SellLayout layout = SellLayout::desktop;

    static WindowLayout of(Providers& providers, const QWidget* widget);
    bool operator==(const WindowLayout&) const = default;
};

} // namespace pos::app
