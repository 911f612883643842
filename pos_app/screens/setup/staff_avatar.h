// The round avatar of a staff member: the first character of the name as a reader sees it, so
// a letter keeps its combining marks and an emoji stays whole.
#pragma once

#include "pos_app/theme/color_ref.h"

#include <QString>
#include <QWidget>

namespace pos::app {

// The first user-perceived character of `name`; empty for an empty name.
QString firstCharacter(const QString& name);

class StaffAvatar : public QWidget {
    Q_OBJECT
public:
    explicit StaffAvatar(const QString& name, QWidget* parent = nullptr);

    QString initial() const { return m_initial; }
    // Other colours than the primary container's, such as a suspended member's.
    void setColors(ColorRef background, ColorRef letter);
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initial;
    ColorRef m_background = ColorRef::role(&ColorScheme::primaryContainer);
    ColorRef m_letter = ColorRef::role(&ColorScheme::onPrimaryContainer);
};

} // namespace pos::app
