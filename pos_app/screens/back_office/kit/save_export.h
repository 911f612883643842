// Saving a report or list the server exported: into the user's downloads folder, under a clean
// name, never over a file that is already there.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

namespace pos::app {

// The user's downloads folder, or their documents folder on a system that has none.
QString exportFolder();

// Writes `bytes` as a new file in `folder` (made when missing) and answers its full path; none
// when it could not be written. The name is `suggested` made safe (its last path component, no
// control or reserved characters, no device name), else `fallback` made safe, else "export";
// when that name is taken, " (2)", " (3)" ... go before its extension.
std::optional<QString> writeExport(const QString& folder, const QByteArray& bytes,
                                   const std::optional<QString>& suggested,
                                   const QString& fallback);

// writeExport into exportFolder(), told in `screen`'s snack bar: "Saved to <path>", or that the
// file could not be saved there.
std::optional<QString> saveExport(QWidget* screen, const QByteArray& bytes,
                                  const std::optional<QString>& suggested, const QString& fallback);

} // namespace pos::app
