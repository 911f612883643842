// A name offered from outside (a server's download, a report's title) made into a bare file name
// that is safe to create in a folder of the user's on Linux and on Windows.
#pragma once

#include <QString>

#include <optional>

namespace pos::app {

// Only its last path component; without control characters or bidirectional controls;
// "<>:"|?*" replaced by "_"; without trailing dots and spaces (so never "." or ".."); at most 200
// bytes of UTF-8, keeping its extension; a Windows device name ("CON", "nul.txt", "COM1")
// prefixed with "_". Nothing when nothing is left.
std::optional<QString> safeFileName(const QString& offered);

} // namespace pos::app
