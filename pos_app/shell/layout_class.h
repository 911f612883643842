// The window's width class and the till screens' layout choice, both read afresh from the
// current window; nothing is cached.
#pragma once

#include "pos_app/screens/common/window_layout.h"

#include <QString>

class QWidget;

namespace pos::app {

class Providers;

// From the width of `widget`'s top-level window, not of the widget itself.
LayoutClass layoutClassOf(const QWidget* widget);
QString toString(LayoutClass layoutClass); // "LayoutClass.compact"

// `touchMode` is false while the hardware settings load or failed to load.
SellLayout sellLayoutFor(LayoutClass layoutClass, bool hasMouse, bool touchMode);
// The choice for the window `context` is in, from the platform's inputs and the hardware
// settings in `providers`. Callers that must follow changes listen to platformInfoProvider and
// hardwareSettingsProvider.
SellLayout currentSellLayout(const QWidget* context, Providers& providers);
QString toString(SellLayout layout); // "SellLayout.phone"

} // namespace pos::app
