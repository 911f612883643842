// The frame of a back-office module screen: a title bar (the back arrow a pushed page shows, the
// title, the actions at its end) over the screen's body, and the icon buttons it is made of.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class QToolButton;
class QVBoxLayout;
class QWidget;

namespace pos::app {

// Lays `screen` out as a titled page and answers the layout its body goes into.
QVBoxLayout* modulePage(QWidget* screen, const QString& title, const QList<QWidget*>& actions = {});

// A button that shows only its icon: the tooltip is also its accessible name.
QToolButton* iconButton(const QIcon& icon, const QString& tooltip, const QString& key,
                        std::function<void()> onPress);

// The screen's main action, floating over the lower end corner of `screen` (the left one in a
// right-to-left language), kept there as the screen is resized.
QToolButton* floatingButton(QWidget* screen, const QIcon& icon, const QString& tooltip,
                            const QString& key, std::function<void()> onPress);

} // namespace pos::app
