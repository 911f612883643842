// Makes a back-office page's action button in one of the theme's three looks, named by its
// control key.
#include "pos_app/screens/back_office/kit/page_button.h"

#include <QPushButton>

namespace pos::app {

QPushButton* pageButton(const QString& text, const QString& key, ButtonLook look)
{
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    switch (look) {
    case ButtonLook::filled:
        button->setProperty("variant", QStringLiteral("filled"));
        break;
    case ButtonLook::outlined:
        button->setProperty("variant", QStringLiteral("outlined"));
        break;
    case ButtonLook::text:
        button->setProperty("variant", QStringLiteral("text"));
        break;
    }
    button->setAutoDefault(false);
    return button;
}

} // namespace pos::app
