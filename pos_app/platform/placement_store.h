// Where the main window's placement and full-screen state are kept between runs.
#pragma once

#include "pos_app/platform/window_placement.h"

#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace pos::app {

// The values "WindowPlacement" (the 44-byte record) and "FullScreen" (1 or 0) in the user's
// settings of "Rovalen+" / "POS": the registry on Windows, a settings file under Linux. A value
// of the wrong type reads as missing; write failures are ignored.
class PlacementStore {
public:
    PlacementStore();
    // Tests: a settings file of their own.
    explicit PlacementStore(const QString& file);
    ~PlacementStore();

    std::optional<QByteArray> placement() const;
    bool fullScreen() const;
    void save(const WindowPlacement& placement, bool fullScreen);

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace pos::app
