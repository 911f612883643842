// The icon buttons of the back-office screens: one in a title row or a list, and the screen's
// main action floating in its corner.
#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class QMenu;
class QToolButton;
class QWidget;

namespace pos::app {

// A button that shows only its icon: the tooltip is also its accessible name.
QToolButton* iconButton(const QIcon& icon, const QString& tooltip, const QString& key,
                        std::function<void()> onPress);

// An icon button that opens `menu` at a press, which it takes over; as a title row's export
// offers its formats.
QToolButton* iconMenuButton(const QIcon& icon, const QString& tooltip, const QString& key,
                            QMenu* menu);

// The screen's main action, floating over the lower end corner of `screen` (the left one in a
// right-to-left language), kept there as the screen is resized.
QToolButton* floatingButton(QWidget* screen, const QIcon& icon, const QString& tooltip,
                            const QString& key, std::function<void()> onPress);

// The same with its label beside its icon, for a main action the icon alone would not name.
QToolButton* wideFloatingButton(QWidget* screen, const QIcon& icon, const QString& label,
                                const QString& key, std::function<void()> onPress);

} // namespace pos::app
