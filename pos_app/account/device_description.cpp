// How the till describes itself to the account endpoints.
#include "pos_app/account/device_description.h"

#include "pos_app/api/request_globals.h"
#include "pos_app/device/device_identity.h"
#include "pos_app/manager/utf16_cut.h"
#include "pos_core/json.h"

#include <QSysInfo>

namespace pos::app {
namespace {

constexpr qsizetype nameLimit = 100;
constexpr qsizetype versionLimit = 50;

// The Windows and Linux names are fixed at compile time; other systems send Qt's kernel name, such
// as "darwin" on macOS.
QString platformName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QSysInfo::kernelType();
#endif
}

} // namespace

DeviceFacts DeviceFacts::current()
{
    // Filled by position: host name and system version are both QString, so swapping them would
    // still compile.
    return DeviceFacts{QSysInfo::machineHostName(), QSysInfo::prettyProductName(),
                       DeviceIdentity::hardwareKey()};
}

Json deviceDescription(const DeviceFacts& facts)
{
    const QString name = facts.hostName.isEmpty() ? QStringLiteral("Rovalen+")
                                                  : cutToUtf16(facts.hostName, nameLimit);
    // The cuts count UTF-16 units before the conversion to UTF-8, so a 100-unit name can take up
    // to 300 bytes.
    Json description = {{"name", name.toStdString()},
                        {"platform", platformName().toStdString()},
                        {"os_version", cutToUtf16(facts.osVersion, versionLimit).toStdString()},
                        {"app_version", releaseVersion}};
    // Without a key the field is left out, not sent as null.
    if (facts.hardwareKey)
        description["hardware_key"] = *facts.hardwareKey;
    return description;
}

} // namespace pos::app
