// The header of a section: an optional icon, the title in capitals and an optional control at
// the end of the line.
#pragma once

#include <QIcon>
#include <QWidget>

namespace pos::app {

class VaSectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit VaSectionHeader(const QString& title, QWidget* trailing = nullptr,
                             const QIcon& icon = {}, QWidget* parent = nullptr);
};

} // namespace pos::app
