// The safe local file name of a download, taken from the answer's content-disposition.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pos::app {

// The file name a download's "content-disposition" header offers, reduced to a bare name that
// is safe to create in a folder of the user's (safeFileName). Nothing when the header offers
// none or nothing is left.
std::optional<QString> downloadFileName(const QByteArray& contentDisposition);

} // namespace pos::app
