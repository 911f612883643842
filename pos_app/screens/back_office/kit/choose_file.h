// The system's file picker for one file of a few kinds, awaited without blocking the screens.
#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace pos::app {

// The path of the one file picked among files ending in one of `extensions` (without the
// dot), offered as one group named `groupLabel`; none when the picker was cancelled or
// `owner` went meanwhile. The picker is a QFileDialog named "choose-file", modal over
// `owner`'s window.
QCoro::Task<std::optional<QString>> chooseFile(QWidget* owner, QString groupLabel,
                                               QStringList extensions);

} // namespace pos::app
