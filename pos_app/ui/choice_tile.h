// A row of a settings list that makes one choice: a title, an optional line under it, and a
// switch at the end or a radio mark at the start.
#pragma once

#include "pos_app/ui/tappable.h"

namespace pos::app {

class ThemedText;

// The row is checkable for assistive tools, but a tap only reports: the mark shows what the
// owner sets with setChecked, so it follows the stored value rather than the finger.
class ChoiceTile : public Tappable {
    Q_OBJECT
public:
    enum class Mark { toggle, radio };

    ChoiceTile(Mark mark, std::function<void()> onTap, QWidget* parent = nullptr);

    // An empty help hides the line under the title.
    void setTexts(const QString& title, const QString& help = {});
    QString title() const;

protected:
    void nextCheckState() override;
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;

private:
    ThemedText* m_title;
    ThemedText* m_help;
};

} // namespace pos::app
