// The app's version and the time of the last sync as the settings hub says them.
#include "pos_app/screens/settings/settings_facts.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/text_formats.h"

#include <QLocale>

namespace pos::app {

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
