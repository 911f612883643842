// The ledger screens' one write and the add button of their title row.
#pragma once

#include "pos_app/screens/back_office/kit/screen_write.h"

#include <QList>

#include <functional>

class QPushButton;

namespace pos::app {

// A filled button of the title row with the add sign, "key" as its objectName.
QPushButton* addButton(const char* key);

// The write of a ledger screen: it holds every button and box the loader shows and the
// controls `alsoHeld` names (those of the title row and above the list), and starts the loader
// over after it.
ScreenWrite* ledgerWrite(QWidget* screen, Providers& providers, ManagerLoaderBase* loader,
                         std::function<QList<QWidget*>()> alsoHeld = {});

} // namespace pos::app
