// The UI language the user chose on this till, kept in the device value "language".
#pragma once

#include "pos_app/state/providers.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace pos::app {

// A language code, or none while nothing is chosen: the system's languages decide then. Codes
// are kept in their canonical form ("iw" reads as "he").
class LanguageNotifier : public AsyncNotifier<std::optional<QString>> {
public:
    // Read again with new services. A value that cannot be read counts as none chosen: the
    // window must still come up in some language.
    QCoro::Task<std::optional<QString>> build() override;
    // Stores the canonical form of `code`, or removes the stored choice for none (or an empty
    // code: the choice is never stored empty), and only then publishes it; the state never
    // passes through loading. A failed write reaches the caller and keeps the previous choice.
    QCoro::Task<> choose(std::optional<QString> code);
};

extern const AsyncNotifierProvider<LanguageNotifier> languageProvider;

// The system's preferred UI languages, best first (QLocale::uiLanguages of the system locale).
extern const Provider<QStringList> systemLanguagesProvider;

// The code as the locale of that language writes it: a deprecated code becomes the current one
// ("iw" becomes "he"); a code the locale does not know stays as it is. None for an empty code.
std::optional<QString> canonicalLanguageCode(const QString& code);

// The chosen language, or none while it loads, failed or is not chosen.
std::optional<QString> chosenLanguage(const AsyncValue<std::optional<QString>>& value);

} // namespace pos::app
