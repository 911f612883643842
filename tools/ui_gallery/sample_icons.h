// A few line icons for the gallery's samples; the app's own icon set is chosen elsewhere.
#pragma once

#include <QIcon>

namespace pos::gallery {

QIcon peopleIcon();
QIcon boxIcon();
QIcon chartIcon();
QIcon receiptIcon();
QIcon cartIcon();
QIcon infoIcon();
QIcon warningIcon();

} // namespace pos::gallery
