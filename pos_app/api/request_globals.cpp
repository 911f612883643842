// The app version and UI locale the requests report, set at start and on a change of language.
#include "pos_app/api/request_globals.h"

namespace pos::app {
namespace {

std::optional<QString>& appVersionSlot()
{
    static std::optional<QString> value;
    return value;
}

std::optional<QString>& requestLocaleSlot()
{
    static std::optional<QString> value;
    return value;
}

} // namespace

std::optional<QString> appVersion()
{
    return appVersionSlot();
}

void setAppVersion(std::optional<QString> version)
{
    appVersionSlot() = std::move(version);
}

std::optional<QString> requestLocale()
{
    return requestLocaleSlot();
}

void setRequestLocale(std::optional<QString> locale)
{
    requestLocaleSlot() = std::move(locale);
}

} // namespace pos::app
