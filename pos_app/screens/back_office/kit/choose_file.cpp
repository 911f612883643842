// The file picker of the back-office screens.
#include "pos_app/screens/back_office/kit/choose_file.h"

#include "pos_app/screens/till/till_dialog.h"

#include <QFileDialog>
#include <QPointer>

namespace pos::app {

// Opens a file dialog without blocking and suspends until it closes, then turns its result into a
// path or nothing. Either the dialog or the owner may be destroyed during the wait, so both are
// held by QPointer and checked afterwards. The owner must exist at the call.
QCoro::Task<std::optional<QString>> chooseFile(QWidget* owner, QString groupLabel,
                                               QStringList extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    QPointer<QFileDialog> picker = new QFileDialog(owner->window(), groupLabel);
    picker->setObjectName(QStringLiteral("choose-file"));
    picker->setFileMode(QFileDialog::ExistingFile);
    picker->setAcceptMode(QFileDialog::AcceptOpen);
    // With the label "Images" and the extensions png and jpg this reads "Images (*.png *.jpg)".
    picker->setNameFilter(QStringLiteral("%1 (%2)").arg(groupLabel, patterns.join(u' ')));
    picker->setWindowModality(Qt::WindowModal);
    picker->open();
    // Watched apart from the picker, whose parent is the window: the owner can go while the window
    // and the picker stay.
    const QPointer<QWidget> opener = owner;
    co_await DialogClosed(picker);
    if (!picker)
        co_return std::nullopt;
    const bool picked = picker->result() == QDialog::Accepted;
    const QStringList files = picker->selectedFiles();
    picker->deleteLater();
    if (!picked || !opener || files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

} // namespace pos::app
