// A product's photo sent to the server from a file the person chooses.
#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include "pos_app/screens/back_office/kit/screen_write.h"

#include <string>

namespace pos::app {

class Providers;

// The largest photo sent; a larger file is refused before it is read.
inline constexpr qint64 maxPhotoBytes = 10 * 1024 * 1024;

// The photo as a screen's write: asks for a photo (jpg, jpeg, png, webp) over `screen`, then
// sends it as the product's photo (online_api::sendPhoto), "Photo saved." told on
// success. A file over maxPhotoBytes is refused unread in the snack bar. The upload does not
// end the manager session on a refusal.
Write productPhoto(QWidget* screen, std::string productId);

// The same for a screen without a ScreenWrite of its own, `trigger` held meanwhile. True when
// the server took the photo and the screen is still there.
QCoro::Task<bool> sendProductPhoto(QWidget* screen, Providers& providers, std::string productId,
                                   QWidget* trigger);

} // namespace pos::app
