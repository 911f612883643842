// The platform's light or dark preference, read from its palette.
#include "pos_app/theme/system_appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace pos::app {
namespace {

std::optional<bool>& overridden()
{
    static std::optional<bool> value;
    return value;
}

std::optional<bool>& remembered()
{
    static std::optional<bool> value;
    return value;
}

bool paletteIsDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace

void rememberPlatformAppearance()
{
    if (!remembered())
        remembered() = paletteIsDark();
}

bool systemPrefersDark()
{
    if (overridden())
        return *overridden();
    return remembered() ? *remembered() : paletteIsDark();
}

void overrideSystemPrefersDark(std::optional<bool> prefersDark)
{
    overridden() = prefersDark;
}

} // namespace pos::app
