// The ledger screens' add button.
#include "pos_app/screens/back_office/ledger/ledger_writes.h"

#include "pos_app/screens/till/till_icons.h"

#include <QPushButton>

namespace pos::app {

QPushButton* addButton(const char* key)
{
    auto* button = new QPushButton;
    button->setObjectName(QString::fromLatin1(key));
    button->setProperty("variant", QStringLiteral("filled"));
    button->setAutoDefault(false);
    setButtonGlyph(button, TillGlyph::plus);
    return button;
}

} // namespace pos::app
