// The platform's light or dark preference, read from its palette.
#include "pos_app/theme/system_appearance.h"

#include <QCoreApplication>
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

void reconsiderPlatformAppearance()
{
    if (!QCoreApplication::testAttribute(Qt::AA_SetPalette)) {
        remembered() = paletteIsDark();
        return;
    }
    const QPalette ours = QGuiApplication::palette();
    QPalette platform = ours;
    // A palette that sets no role is filled entirely from the platform's.
    platform.setResolveMask(0);
    QGuiApplication::setPalette(platform);
    remembered() = paletteIsDark();
    QGuiApplication::setPalette(ours);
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
