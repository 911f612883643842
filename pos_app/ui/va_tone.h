// The five tones of a status and the colours each is drawn in.
#pragma once

#include "pos_app/theme/color_ref.h"

#include <QColor>
#include <QString>

#include <utility>

class QWidget;

namespace pos::app {

enum class VaTone { success, warning, danger, neutral, info };

// "VaTone." followed by the tone's name.
QString toString(VaTone tone);

struct ToneColors {
    ColorRef background;
    ColorRef foreground;
};

// Three tones have hues of their own: fixed light colours, and in the dark theme dark containers
// of the same hue with light text, read at no less contrast. Neutral and info follow the
// theme's roles.
ToneColors toneColors(VaTone tone);

// (background, foreground) of `tone` in the theme that `context` is drawn in.
std::pair<QColor, QColor> resolveToneColors(const QWidget* context, VaTone tone);

} // namespace pos::app
