// A tile that opens a module: an icon in a box, the title on up to two lines and a chevron. A
// highlighted tile is filled with the primary colour.
#pragma once

#include "pos_app/ui/tappable.h"

#include <QIcon>

namespace pos::app {

class VaModuleTile : public Tappable {
    Q_OBJECT
public:
    VaModuleTile(const QIcon& icon, const QString& title, std::function<void()> onTap,
                 bool highlighted, QWidget* parent = nullptr);

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;

private:
    bool m_highlighted;
};

} // namespace pos::app
