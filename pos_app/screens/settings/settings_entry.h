// An entry of the settings hub: an icon, a title, an optional line under it and, for entries
// that open a page, a chevron; shown selected in the sidebar.
#pragma once

#include "pos_app/ui/tappable.h"

#include <QIcon>

namespace pos::app {

class SettingsEntry : public Tappable {
    Q_OBJECT
public:
    SettingsEntry(const QIcon& icon, const QString& title, const QString& subtitle, bool chevron,
                  int minimumHeight, std::function<void()> onTap, QWidget* parent = nullptr);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;

private:
    bool m_selected = false;
};

} // namespace pos::app
