// The main window's placement in the user's settings.
#include "pos_app/platform/placement_store.h"

#include <QSettings>

namespace pos::app {
namespace {

constexpr auto placementKey = "WindowPlacement";
constexpr auto fullScreenKey = "FullScreen";

} // namespace

PlacementStore::PlacementStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Rovalen+"), QStringLiteral("POS")))
{
}

PlacementStore::PlacementStore(const QString& file)
    : m_settings(std::make_unique<QSettings>(file, QSettings::IniFormat))
{
}

PlacementStore::~PlacementStore() = default;

std::optional<QByteArray> PlacementStore::placement() const
{
    const QVariant value = m_settings->value(placementKey);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

// Settings files give numbers back as text; anything else that does not read as a number is
// not full screen.
bool PlacementStore::fullScreen() const
{
    const QVariant value = m_settings->value(fullScreenKey);
    if (value.typeId() != QMetaType::Int && value.typeId() != QMetaType::QString)
        return false;
    bool ok = false;
    const uint flag = value.toUInt(&ok);
    return ok && flag != 0;
}

void PlacementStore::save(const WindowPlacement& placement, bool fullScreen)
{
    m_settings->setValue(placementKey, placement.encode());
    m_settings->setValue(fullScreenKey, fullScreen ? 1 : 0);
    m_settings->sync();
}

} // namespace pos::app
