// What standard controls look like by default: backgrounds that differ between light and dark,
// and the shapes and insets that don't. The style sheet is generated from these values.
#pragma once

#include <cstdint>

namespace pos::app {

struct ComponentDefaults {
    // Colours (32-bit ARGB); 0 means no background of its own.
    std::uint32_t appBarBackground = 0;
    std::uint32_t cardBackground = 0;
    std::uint32_t textFieldFill = 0;
    std::uint32_t outlinedButtonBackground = 0;
    std::uint32_t chipBackground = 0;
    std::uint32_t dialogBackground = 0;
    std::uint32_t sheetBackground = 0;
    std::uint32_t snackBarBackground = 0;
    std::uint32_t tableHeadingBackground = 0;
    std::uint32_t navigationBackground = 0;
    std::uint32_t tooltipBackground = 0xFF182B3A;
    std::uint32_t tooltipText = 0xFFFFFFFF;

    // Shapes and insets, logical pixels.
    int cardRadius = 12;
    int cardMarginVertical = 4;
    int listTileRadius = 8;
    int listTileInsetHorizontal = 16;
    int listTileMinInsetVertical = 10;
    int textFieldRadius = 10;
    int textFieldFocusedBorder = 2; // 1.6 logical pixels, drawn on whole pixels
    int textFieldInsetHorizontal = 16;
    int textFieldInsetVertical = 12;
    int buttonMinWidth = 64;
    int buttonMinHeight = 44;
    int buttonRadius = 10;
    int buttonInsetHorizontal = 20;
    int textButtonMinWidth = 48;
    int textButtonMinHeight = 40;
    int dialogRadius = 16;
    int sheetRadius = 16;
    int snackBarRadius = 10;
    int tableSideMargin = 16;
    int tableColumnSpacing = 24;
    int railMinWidth = 80;
    int railExtendedWidth = 232;
    int railIndicatorRadius = 10;
    int navigationBarHeight = 68;
    int fabRadius = 12;
    int tooltipRadius = 8;

    friend bool operator==(const ComponentDefaults&, const ComponentDefaults&) = default;
};

} // namespace pos::app
