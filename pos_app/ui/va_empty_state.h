// What a list shows when it has nothing: an icon in a circle and a message, centred.
#pragma once

#include <QIcon>
#include <QWidget>

namespace pos::app {

class VaEmptyState : public QWidget {
    Q_OBJECT
public:
    VaEmptyState(const QIcon& icon, const QString& message, QWidget* parent = nullptr);
};

} // namespace pos::app
