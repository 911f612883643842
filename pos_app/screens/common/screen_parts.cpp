// Making screen parts by key.
#include "pos_app/screens/common/screen_parts.h"

#include <QWidget>

namespace pos::app {

// Looks up a widget factory by key in the provider's table and runs it.
const Provider<ScreenParts> screenPartsProvider([](Ref) { return ScreenParts{}; });

QString moduleScreenKey(const QString& moduleId)
{
    return QStringLiteral("module-") + moduleId;
}

QWidget* makeScreenPart(const QString& key, Providers& providers, QWidget* parent)
{
    const auto& parts = providers.read(screenPartsProvider).byKey;
    // Calling an empty std::function throws, so a key registered without a factory is treated like
    // an unknown one.
    if (const auto found = parts.find(key); found != parts.end() && found->second)
        return found->second(providers, parent);
    auto* empty = new QWidget(parent);
    empty->setObjectName(key);
    return empty;
}

} // namespace pos::app
