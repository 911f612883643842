// The support settings behind every support control: the server's, cached on the till, else
// the built-in chat link; and the opener the controls hand the link to.
#pragma once

#include "pos_app/state/providers.h"

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <optional>

namespace pos::app {

using SupportSettings = std::optional<nlohmann::ordered_json>; // none: support switched off

// {"url": the built-in chat link, "whatsapp": the build's support number}.
const nlohmann::ordered_json& supportDefaults();
// The "data" of the server's answer to "app/support": an object, or null for support switched
// off; anything else is no answer (std::runtime_error).
SupportSettings supportSettingsOf(const nlohmann::ordered_json& answer);
// The settings' "url" when it is a non-empty text: the controls exist only then.
std::optional<QString> supportUrl(const SupportSettings& settings);
// The settings' "whatsapp" text, else the build's support number.
QString supportNumberOf(const SupportSettings& settings);

// Asks the server ("app/support") once per life of the services and caches its answer in the
// device value "support" ({"off": true} for none); without an answer, the cache, else the
// built-in defaults.
extern const FutureProvider<SupportSettings> supportButtonProvider;

using LinkOpenerFunction = std::function<QCoro::Task<bool>(QString)>;
extern const Provider<LinkOpenerFunction> supportOpenerProvider;

// While false the floating button shows; while true the app bar's action and the menu entry.
extern const Provider<bool> supportAsMenuEntryProvider;

} // namespace pos::app
