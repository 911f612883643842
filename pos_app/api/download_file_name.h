#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pos::app {

// The file name a download's "content-disposition" header offers, reduced to a bare name that
// is safe to create in a folder of the user's on Linux and on Windows: only its last path
// component; without control characters or bidirectional controls; "<>:"|?*" replaced by "_";
// without trailing dots and spaces (so never "." or ".."); at most 200 bytes of UTF-8, keeping
// its extension; a Windows device name ("CON", "nul.txt", "COM1") prefixed with "_". Nothing
// when the header offers none or nothing is left.
std::optional<QString> downloadFileName(const QByteArray& contentDisposition);

} // namespace pos::app
