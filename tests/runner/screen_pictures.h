// What a test reads from a picture of the real window: how much of it shows a colour of the
// theme, and how much two pictures differ.
#pragma once

#include "pos_app/theme/app_theme.h"

#include <QImage>

#include <cstdint>

namespace pos::test {

// How many pixels show the colour of `role` in the light or the dark theme.
qsizetype painted(const QImage& picture, std::uint32_t app::ColorScheme::*role);

// Whether the picture shows a filled button, painted in the brand's primary colour: a spinner,
// a focus ring or a caret show that colour in far fewer pixels.
bool showsFilledButton(const QImage& picture);

// How many pixels of two pictures differ; all of them when their sizes differ.
qsizetype difference(const QImage& a, const QImage& b);

} // namespace pos::test
