// Export files: the folder, a free name, the write and the message.
#include "pos_app/screens/back_office/kit/save_export.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/platform/safe_file_name.h"
#include "pos_app/ui/snack_bar.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace pos::app {
namespace {

// Enough for a person's folder; a folder that holds more of one name is no place to go on.
constexpr int maxCopies = 1000;

QString cleanName(const std::optional<QString>& suggested, const QString& fallback)
{
    if (suggested)
        if (auto name = safeFileName(*suggested))
            return *name;
    return safeFileName(fallback).value_or(QStringLiteral("export"));
}

// "report.csv", then "report (2).csv" ...; a leading dot starts no extension.
QString numbered(const QString& name, int copy)
{
    if (copy == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype split = dot > 0 ? dot : name.size();
    return name.left(split) + QStringLiteral(" (%1)").arg(copy) + name.mid(split);
}

} // namespace

QString exportFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty())
        return downloads;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

std::optional<QString> writeExport(const QString& folder, const QByteArray& bytes,
                                   const std::optional<QString>& suggested, const QString& fallback)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return std::nullopt;
    const QDir dir(folder);
    const QString name = cleanName(suggested, fallback);
    for (int copy = 1; copy <= maxCopies; ++copy) {
        QFile file(dir.absoluteFilePath(numbered(name, copy)));
        // NewOnly: a file that is there, or appears meanwhile, is never written over.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            return std::nullopt;
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.remove();
            return std::nullopt;
        }
        return QDir::toNativeSeparators(file.fileName());
    }
    return std::nullopt;
}

std::optional<QString> saveExport(QWidget* screen, const QByteArray& bytes,
                                  const std::optional<QString>& suggested, const QString& fallback)
{
    const QString folder = exportFolder();
    const auto saved = writeExport(folder, bytes, suggested, fallback);
    const AppLocalizations l = AppLocalizations::of(screen);
    // A path reads left to right in every language: its separators must not turn it round.
    SnackBar::of(screen)->showMessage(
        saved ? l.accSavedTo(ltrIsolated(*saved))
              : l.exportNotSaved(ltrIsolated(QDir::toNativeSeparators(folder))));
    return saved;
}

} // namespace pos::app
