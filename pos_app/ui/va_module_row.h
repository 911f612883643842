// A row that opens a module: icon, title, an optional count badge and a chevron.
#pragma once

#include "pos_app/ui/tappable.h"

#include <QIcon>

#include <optional>

namespace pos::app {

class DirectionalChevron;

class VaModuleRow : public Tappable {
    Q_OBJECT
public:
    VaModuleRow(const QIcon& icon, const QString& title, std::optional<int> badge,
                std::function<void()> onTap, QWidget* parent = nullptr);

    // The badge's text, empty when no badge is shown.
    QString badgeText() const { return m_badgeText; }
    DirectionalChevron* chevron() const { return m_chevron; }

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;

private:
    QString m_badgeText;
    DirectionalChevron* m_chevron;
};

} // namespace pos::app
