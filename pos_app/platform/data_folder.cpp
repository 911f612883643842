#include "pos_app/platform/data_folder.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace pos::app {
namespace {

std::filesystem::path inAppFolder(const std::filesystem::path& base)
{
    return base / "Rovalen+" / "POS";
}

#ifdef Q_OS_WIN

std::filesystem::path localAppDataBase()
{
    const QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty())
        throw DataFolderUnavailable(
            "LOCALAPPDATA is not set, so there is no local application data folder.");
    return base.toStdWString();
}

#else

// A relative or empty value would put the till's data wherever the process was started.
std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name)
{
    const std::filesystem::path value = qEnvironmentVariable(name).toStdString();
    if (value.empty() || !value.is_absolute())
        return std::nullopt;
    return value;
}

// The XDG data home stands in for Windows' local application data.
std::filesystem::path localAppDataBase()
{
    if (auto dataHome = absoluteFromEnvironment("XDG_DATA_HOME"))
        return *dataHome;
    if (auto home = absoluteFromEnvironment("HOME"))
        return *home / ".local" / "share";
    throw DataFolderUnavailable(
        "Neither XDG_DATA_HOME nor HOME is set, so there is no local application data folder.");
}

#endif

} // namespace

std::filesystem::path localDataDirectory()
{
    return inAppFolder(localAppDataBase());
}

} // namespace pos::app
