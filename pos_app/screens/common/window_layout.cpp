// The width classes and layouts of the screens' windows.
#include "pos_app/screens/common/window_layout.h"

#include "pos_app/state/hardware_state.h"

#include <QWidget>

namespace pos::app {

// Sorts a window's width into a class, then picks the sell layout from that class, the mouse and
// touch mode; WindowLayout::of gathers these inputs and returns both results.
LayoutClass layoutClassFor(int width)
{
    if (width < mediumFromWidth)
        return LayoutClass::compact;
    return width < expandedFromWidth ? LayoutClass::medium : LayoutClass::expanded;
}

SellLayout sellLayoutFor(int width, bool hasMouse, bool touchMode)
{
    switch (layoutClassFor(width)) {
    case LayoutClass::compact:
        return SellLayout::phone;
    case LayoutClass::expanded:
        // At 840 with a mouse but touch mode on, this breaks out to tablet, as medium does.
        if (hasMouse && !touchMode)
            return SellLayout::desktop;
        break;
    case LayoutClass::medium:
        break;
    }
    return SellLayout::tablet;
}

WindowLayout WindowLayout::of(Providers& providers, const QWidget* widget)
{
    // The whole window's width counts, so a narrow panel in a wide window still gets the wide
    // layout.
    const int width = widget->window()->width();
    const auto inputs = providers.read(platformInfoProvider)->inputs();
    const auto& settings = providers.read(hardwareSettingsProvider);
    const bool touchMode = settings.hasData() && settings.value().touchMode;
    return {layoutClassFor(width),
            sellLayoutFor(width, inputs.contains(hw::InputCapability::mouse), touchMode)};
}

} // namespace pos::app
