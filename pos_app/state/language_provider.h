// The UI language the user chose on this till, kept in the device value "language".
#pragma once

#include "pos_app/state/providers.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace pos::app {

// None while nothing is chosen: the system's languages decide then.
class LanguageNotifier : public AsyncNotifier<std::optional<QString>> {
public:
    // Read again with new services. A value that cannot be read counts as none chosen: the
    // window must still come up in some language.
    QCoro::Task<std::optional<QString>> build() override;
};

extern const AsyncNotifierProvider<LanguageNotifier> languageProvider;

// The system's preferred UI languages, best first (QLocale::uiLanguages of the system locale).
extern const Provider<QStringList> systemLanguagesProvider;

// The chosen language, or none while it loads, failed or is not chosen.
std::optional<QString> chosenLanguage(const AsyncValue<std::optional<QString>>& value);

} // namespace pos::app
