// A card for one group of modules: a header with the group's icon and title, a divider, then the
// group's rows.
#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>

namespace pos::app {

class VaAreaCard : public QFrame {
    Q_OBJECT
public:
    VaAreaCard(const QIcon& icon, const QString& title, const QList<QWidget*>& children,
               QWidget* parent = nullptr);
};

} // namespace pos::app
