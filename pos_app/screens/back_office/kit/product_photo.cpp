// Choosing, checking and sending a product's photo.
#include "pos_app/screens/back_office/kit/product_photo.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/choose_file.h"
#include "pos_app/screens/back_office/kit/disabled_while_running.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/ui/snack_bar.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <stdexcept>

namespace pos::app {

QCoro::Task<bool> sendProductPhoto(QWidget* screen, Providers& providers, std::string productId,
                                   QWidget* trigger)
{
    const QPointer<QWidget> self(screen);
    const AppLocalizations l = AppLocalizations::of(screen);
    std::optional<QString> path;
    {
        const DisabledWhileRunning held(trigger);
        path = co_await chooseFile(screen, l.catPhoto(),
                                   {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                    QStringLiteral("png"), QStringLiteral("webp")});
    }
    if (!path || !self)
        co_return false;
    if (QFileInfo(*path).size() > maxPhotoBytes) {
        SnackBar::of(screen)->showMessage(l.catPhotoTooLarge());
        co_return false;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        showAccountingError(screen,
                            std::make_exception_ptr(std::runtime_error("unreadable photo")));
        co_return false;
    }
    // Read past the size asked: a file that grew since is still refused rather than sent whole.
    const QByteArray bytes = file.read(maxPhotoBytes + 1);
    if (bytes.size() > maxPhotoBytes) {
        SnackBar::of(screen)->showMessage(l.catPhotoTooLarge());
        co_return false;
    }
    const QString fileName = QFileInfo(*path).fileName();
    co_return co_await runCall(
        screen, providers,
        [productId, bytes, fileName](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.uploadFile(ManagerApi::resourcePath(QStringLiteral("products/"), productId,
                                                             QStringLiteral("/image")),
                                    bytes, QStringLiteral("image"), fileName);
        },
        l.catPhotoSaved(), trigger);
}

} // namespace pos::app
