// Where the main window goes at start-up: the stored placement record and the rules that fit
// it into the screens of today.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

namespace pos::app {

// The main window's placement in the 44-byte layout of Windows' WINDOWPLACEMENT (eleven
// little-endian 32-bit integers), so a till's stored value means the same on every system.
// Coordinates are Qt's device-independent pixels; the normal rectangle is the restored window.
struct WindowPlacement {
    static constexpr int recordSize = 44;
    static constexpr std::int32_t showNormal = 1;
    static constexpr std::int32_t showMinimized = 2;
    static constexpr std::int32_t showMaximized = 3;
    static constexpr std::int32_t restoreToMaximized = 2; // flag

    std::int32_t flags = 0;
    std::int32_t showCmd = showNormal;
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    QRect normal;

    // None unless the record is exactly 44 bytes and says so in its length field.
    static std::optional<WindowPlacement> decode(const QByteArray& record);
    QByteArray encode() const;
    // Shown normal or maximized, never minimized: a minimized window comes back the way it was
    // before it was minimized.
    WindowPlacement normalised() const;
    bool maximized() const { return showCmd == showMaximized; }
};

struct ScreenArea {
    QRect geometry;
    QRect available; // without the task bars
};

// Below this work area the window opens maximized; the minimum window size is this or the
// work area, whichever is smaller.
inline constexpr QSize smallWorkArea{960, 600};

struct PlacementPlan {
    QRect geometry;        // the window's rectangle, set while it is still hidden
    WindowPlacement saved; // the first show's state, and the placement full screen returns to
    QSize minimumSize;
    std::optional<std::size_t> fullScreenScreen; // the screen the window covers, when full screen
};

// The screen with the largest share of the rectangle, else the closest one; none without
// screens.
std::optional<std::size_t> nearestScreen(const QRect& rect, const std::vector<ScreenArea>& screens);

// The stored placement when it is on a screen, else the created rectangle, moved into the
// nearest work area (or centred there when nothing valid was stored).
PlacementPlan planPlacement(const std::optional<QByteArray>& stored, bool fullScreen,
                            const QRect& created, const std::vector<ScreenArea>& screens);

// The first screen other than the main window's, where the customer display goes.
std::optional<std::size_t> otherScreen(std::size_t screenCount, std::size_t mainScreen);

} // namespace pos::app
