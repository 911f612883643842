// Width classes and the till's layout choice.
#include "pos_app/shell/layout_class.h"

#include "pos_app/state/hardware_state.h"

#include <QWidget>

namespace pos::app {

// Picks the sell screen's layout from the window's width, the presence of a mouse and touch mode.
// currentSellLayout() gathers these from the providers, and sellLayoutFor() decides from its
// arguments alone. The width is that of the top-level window, so a widget in a narrow pane gets
// the same class as its window.
LayoutClass layoutClassOf(const QWidget* widget)
{
    return layoutClassFor(widget->window()->width());
}

QString toString(LayoutClass layoutClass)
{
    switch (layoutClass) {
    case LayoutClass::compact:
        return QStringLiteral("LayoutClass.compact");
    case LayoutClass::medium:
        return QStringLiteral("LayoutClass.medium");
    case LayoutClass::expanded:
        return QStringLiteral("LayoutClass.expanded");
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

SellLayout sellLayoutFor(LayoutClass layoutClass, bool hasMouse, bool touchMode)
{
    // Tested first, so a compact window gets the phone layout whatever the mouse and touch mode
    // say.
    if (layoutClass == LayoutClass::compact)
        return SellLayout::phone;
    // All three must hold: an expanded window with a mouse but touch mode on falls through to
    // tablet, as does a medium window with a mouse.
    if (layoutClass == LayoutClass::expanded && hasMouse && !touchMode)
        return SellLayout::desktop;
    return SellLayout::tablet;
}

SellLayout currentSellLayout(const QWidget* context, Providers& providers)
{
    const auto& platform = providers.read(platformInfoProvider);
    // A platform that is not there counts as having no mouse, which rules out the desktop layout.
    const bool hasMouse = platform && platform->inputs().contains(hw::InputCapability::mouse);
    const auto* settings = providers.read(hardwareSettingsProvider).dataOrNull();
    // Settings that are not loaded count as touch mode off.
    return sellLayoutFor(layoutClassOf(context), hasMouse, settings && settings->touchMode);
}

QString toString(SellLayout layout)
{
    switch (layout) {
    case SellLayout::phone:
        return QStringLiteral("SellLayout.phone");
    case SellLayout::tablet:
        return QStringLiteral("SellLayout.tablet");
    case SellLayout::desktop:
        return QStringLiteral("SellLayout.desktop");
    }
    return {};
}

} // namespace pos::app
