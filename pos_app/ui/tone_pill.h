// A fully rounded pill in a tone's colours holding an optional icon and a one-line label; the
// status pill and the change pill of a stat card are two sizes of it.
#pragma once

#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_tone.h"

#include <QIcon>
#include <QWidget>

namespace pos::app {

struct PillLook {
    int iconSize = 14;
    int iconGap = 4;
    TextLook text;
    int insetHorizontal = 10;
    int insetVertical = 4;
};

class TonePill : public QWidget {
    Q_OBJECT
public:
    TonePill(const QString& label, VaTone tone, const QIcon& icon, PillLook look,
             QWidget* parent = nullptr);

    QString label() const { return m_label; }
    VaTone tone() const { return m_tone; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    double lineBox() const;

    QString m_label;
    VaTone m_tone;
    QIcon m_icon;
    PillLook m_look;
};

} // namespace pos::app
