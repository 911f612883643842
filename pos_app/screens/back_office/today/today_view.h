// The content of the today screen for one report: the four figures against yesterday by now,
// every best seller in the server's order and, with two locations or more, the takings of each.
#pragma once

#include "pos_app/screens/common/window_layout.h"
#include "pos_app/state/manager_session_notifier.h"

#include <QFrame>
#include <QWidget>

#include <optional>

namespace pos::app {

class AppLocalizations;
class ThemedText;

// A figure: its label small, its value large and bold, then an optional caption and an optional
// change ("+20.0%"), each small.
class TodayFigureCard : public QFrame {
    Q_OBJECT
public:
    TodayFigureCard(const QString& label, const QString& value,
                    const std::optional<QString>& caption, const std::optional<QString>& change,
                    QWidget* parent = nullptr);

    QString valueText() const;
    // Empty when the card has none.
    QString captionText() const;
    QString changeText() const;

private:
    ThemedText* m_value;
    ThemedText* m_caption = nullptr;
    ThemedText* m_change = nullptr;
};

// Cards four to a row on the desktop, two on a tablet, one on a phone; the sections side by side
// on the desktop, else one below the other. The gallery draws it without a server.
class TodayView : public QWidget {
    Q_OBJECT
public:
    TodayView(const AppLocalizations& l, const TodayReport& report, SellLayout layout,
              QWidget* parent = nullptr);
};

} // namespace pos::app
