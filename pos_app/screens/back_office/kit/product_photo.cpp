// Choosing, checking and sending a product's photo.
#include "pos_app/screens/back_office/kit/product_photo.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/choose_file.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/ui/snack_bar.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <memory>
#include <stdexcept>

namespace pos::app {

namespace {

// The photo's bytes and name, once chosen and read; false when none was chosen or it was refused.
QCoro::Task<bool> choosePhoto(QWidget* screen, std::shared_ptr<QByteArray> bytes,
                              std::shared_ptr<QString> fileName)
{
    // The screen can be destroyed while the chooser is open, so it is watched through a QPointer
    // and its texts are fetched before the wait.
    const QPointer<QWidget> self(screen);
    const AppLocalizations l = AppLocalizations::of(screen);
    const std::optional<QString> path =
        co_await chooseFile(screen, l.catPhoto(),
                            {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                             QStringLiteral("webp")});
    // This must stay ahead of each use of `self` below, as the snack bar is looked up from it.
    if (!path || !self)
        co_return false;
    // A file of exactly 10 * 1024 * 1024 = 10485760 bytes passes; one byte more is refused before
    // it is opened.
    if (QFileInfo(*path).size() > maxPhotoBytes) {
        SnackBar::of(self)->showMessage(l.catPhotoTooLarge());
        co_return false;
    }
    QFile file(*path);
    // Thrown rather than answered with false, so the awaiting code can tell an unreadable file
    // from a choice that was cancelled or already refused in the snack bar.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("unreadable photo");
    // Read past the size asked: a file that grew since is still refused rather than sent whole.
    *bytes = file.read(maxPhotoBytes + 1);
    // At most 10485761 bytes were asked for, so reaching that many proves the file is over the
    // limit, however large it is.
    if (bytes->size() > maxPhotoBytes) {
        SnackBar::of(self)->showMessage(l.catPhotoTooLarge());
        co_return false;
    }
    *fileName = QFileInfo(*path).fileName();
    // True is given only once both shared values are filled, because the upload reads them.
    co_return true;
}

} // namespace

Write productPhoto(QWidget* screen, std::string productId)
{
    // `first` fills these two and `call` sends them, so `first` must have finished with true
    // before `call` runs. Shared ownership keeps them alive between the two steps, after this
    // function has returned.
    const auto bytes = std::make_shared<QByteArray>();
    const auto fileName = std::make_shared<QString>();
    // The call is a coroutine whose captures live in the lambda itself, so the lambda must outlive
    // the upload it started.
    return {.call = [productId, bytes, fileName](const ManagerApi& api) -> QCoro::Task<> {
                co_await online_api::sendPhoto(api, productId, *bytes, *fileName);
            },
            .done = AppLocalizations::of(screen).catPhotoSaved(),
            .first = [screen, bytes, fileName] { return choosePhoto(screen, bytes, fileName); }};
}

QCoro::Task<bool> sendProductPhoto(QWidget* screen, Providers& providers, std::string productId,
                                   QWidget* trigger)
{
    // Both pointers are watched because the screen's widgets may go during the upload; a trigger
    // that has gone is listed as null.
    const QPointer<ScreenWrite> write(new ScreenWrite(
        screen, providers, [held = QPointer(trigger)] { return QList<QWidget*>{held}; }));
    const bool sent = co_await write->run(productPhoto(screen, std::move(productId)));
    // Looked at again after the wait, since the write may have been destroyed meanwhile.
    // deleteLater leaves the deletion to the event loop instead of doing it inside this coroutine.
    if (write)
        write->deleteLater();
    co_return sent;
}

} // namespace pos::app
