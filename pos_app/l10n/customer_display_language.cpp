// The customer display's language.
#include "pos_app/l10n/customer_display_language.h"

#include "pos_app/l10n/app_localizations.h"

#include <QLocale>

#include <optional>

namespace pos::app {

// Passing no chosen language sends resolveUiLanguage straight to the system's list, and its
// English fallback means the title's catalogue lookup always gets a supported language.
QString customerDisplayLanguage(const QStringList& systemLanguages)
{
    return resolveUiLanguage(std::nullopt, systemLanguages);
}

QString customerDisplayTitle(const QStringList& systemLanguages)
{
    return lookupAppLocalizations(QLocale(customerDisplayLanguage(systemLanguages)))
        .customerDisplayTitle();
}

} // namespace pos::app
