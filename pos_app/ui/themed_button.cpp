// Makes a push button in one of the theme's three looks, named by its control key, that Enter
// never presses as a default button.
#include "pos_app/ui/themed_button.h"

#include <QPushButton>

namespace pos::app {
namespace {

QString variantOf(ButtonLook look)
{
    switch (look) {
    case ButtonLook::filled:
        return QStringLiteral("filled");
    case ButtonLook::outlined:
        return QStringLiteral("outlined");
    case ButtonLook::text:
        break;
    }
    return QStringLiteral("text");
}

} // namespace

QPushButton* themedButton(const QString& key, const QString& text, ButtonLook look)
{
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    button->setProperty("variant", variantOf(look));
    button->setAutoDefault(false);
    return button;
}

} // namespace pos::app
