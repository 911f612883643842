// Reads what the settings hub says about this till from the device information it is given:
// device, register, store, server, version, and when it last synced.
#include "pos_app/screens/settings/settings_facts.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/till_text.h"
#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <QLocale>

namespace pos::app {
namespace {

QString textAt(const Json& info, const char* value, const char* key)
{
    if (!info.is_object() || !info.contains(value))
        return {};
    const Json& object = info[value];
    if (!object.is_object() || !object.contains(key) || !object[key].is_string())
        return {};
    return QString::fromStdString(object[key].get<std::string>());
}

// "Front till (FT)"; the name alone when there is no prefix to put in the brackets.
QString withPrefix(const Json& info, const char* value)
{
    const QString name = textAt(info, value, "name");
    const QString prefix = textAt(info, value, "receipt_prefix");
    return prefix.isEmpty() ? name : name + QStringLiteral(" (") + prefix + QStringLiteral(")");
}

} // namespace

TillFacts tillFacts(const Json& info)
{
    return {withPrefix(info, "device"), withPrefix(info, "register"),
            textAt(info, "location", "name"), textAt(info, "server_url", "url")};
}

QString buildVersion()
{
    return QStringLiteral(POS_APP_VERSION);
}

QString lastSyncText(const AppLocalizations& l, const std::optional<DateTime>& lastSync,
                     WallTime now)
{
    if (!lastSync)
        return l.never();
    const QDateTime synced = localTime(*lastSync);
    const QDate today =
        QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count())
            .toLocalTime()
            .date();
    const QString time = timeOfDay(l, *lastSync);
    if (synced.date() == today)
        return time;
    return shownDate(synced.date()) + QLatin1Char(' ') + time;
}

} // namespace pos::app
