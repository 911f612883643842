// The window's width class and the till screens' layout choice, both read afresh from the
// current window; nothing is cached.
#pragma once

#include <QString>

class QWidget;

namespace pos::app {

class Providers;

enum class LayoutClass { compact, medium, expanded };

inline constexpr int mediumFromWidth = 600;
inline constexpr int expandedFromWidth = 840;

LayoutClass layoutClassFor(int windowWidth);
// From the width of `widget`'s top-level window, not of the widget itself.
LayoutClass layoutClassOf(const QWidget* widget);
QString toString(LayoutClass layoutClass); // "LayoutClass.compact"

// In this order: the till screens pick grid and column sizes by its position.
enum class SellLayout { phone, tablet, desktop };

// `touchMode` is false while the hardware settings load or failed to load.
SellLayout sellLayoutFor(LayoutClass layoutClass, bool hasMouse, bool touchMode);
// The choice for the window `context` is in, from the platform's inputs and the hardware
// settings in `providers`. Callers that must follow changes listen to platformInfoProvider and
// hardwareSettingsProvider.
SellLayout currentSellLayout(const QWidget* context, Providers& providers);
QString toString(SellLayout layout); // "SellLayout.phone"

} // namespace pos::app
