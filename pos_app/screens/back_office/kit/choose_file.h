// Picking one file on this computer for the back office to read, such as a product list to import.
#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace pos::app {

// The path of the file the person chose in the system's open dialog, over `owner`'s window,
// showing the files whose extension is one of `extensions` ("csv", "txt") under `groupLabel`.
// None when the dialog was closed without a choice or its window went away.
QCoro::Task<std::optional<QString>> chooseFile(QWidget* owner, QString groupLabel,
                                               QStringList extensions);

// Answers in place of the dialog while set: tests choose a path, or none, without a window.
using FileChooser =
    std::function<std::optional<QString>(const QString& groupLabel, const QStringList& extensions)>;
void setFileChooser(FileChooser chooser);

} // namespace pos::app
