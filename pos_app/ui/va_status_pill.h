// A status in one of the five tones: a rounded pill with an optional icon and a one-line label.
#pragma once

#include "pos_app/ui/tone_pill.h"

#include <utility>

namespace pos::app {

class VaStatusPill : public TonePill {
    Q_OBJECT
public:
    VaStatusPill(const QString& label, VaTone tone, const QIcon& icon = {},
                 QWidget* parent = nullptr);

    // (background, foreground) of `tone` in the theme that `context` is drawn in.
    static std::pair<QColor, QColor> colors(const QWidget* context, VaTone tone);
};

} // namespace pos::app
