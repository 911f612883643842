// The open dialog, awaited without a nested event loop.
#include "pos_app/screens/back_office/kit/choose_file.h"

#include "pos_app/platform/first_outcome.h"
#include "pos_app/screens/back_office/kit/save_export.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

#include <memory>

namespace pos::app {
namespace {

FileChooser& chooserInPlace()
{
    static FileChooser chooser;
    return chooser;
}

// "CSV files (*.csv *.txt)"
QString nameFilter(const QString& groupLabel, const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("%1 (%2)").arg(groupLabel, patterns.join(u' '));
}

} // namespace

void setFileChooser(FileChooser chooser)
{
    chooserInPlace() = std::move(chooser);
}

QCoro::Task<std::optional<QString>> chooseFile(QWidget* owner, QString groupLabel,
                                               QStringList extensions)
{
    if (const FileChooser& chooser = chooserInPlace())
        co_return chooser(groupLabel, extensions);
    // Exported files land in the export folder, and are edited and imported again from there.
    const QString folder = QDir(exportFolder()).exists() ? exportFolder() : QDir::homePath();
    QPointer<QFileDialog> dialog =
        new QFileDialog(owner->window(), groupLabel, folder, nameFilter(groupLabel, extensions));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::WindowModal);
    auto closed = FirstOutcome<bool>::make();
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [closed](int result) { closed->report(result == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, [closed] { closed->report(false); });
    dialog->open();
    const bool chosen = co_await *closed;
    if (!dialog)
        co_return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (!chosen || files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

} // namespace pos::app
