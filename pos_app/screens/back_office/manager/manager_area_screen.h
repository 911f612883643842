// The manager tools of the till, opened from its settings hub: the manager sign-in while no
// manager is signed in, the manager's home while one is. It follows the session, so a sign-in
// shows the home at once and a sign-out or a refused token brings the form back.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>

#include <optional>
#include <string>

class QStackedLayout;

namespace pos::app {

class ManagerAreaScreen : public QWidget {
    Q_OBJECT
public:
    explicit ManagerAreaScreen(Providers& providers, QWidget* parent = nullptr);

private:
    void sessionChanged();

    Providers& m_providers;
    QStackedLayout* m_stack;
    // The token of the session shown; none while the form is.
    std::optional<std::string> m_shownToken;
    bool m_built = false;
    Subscription m_sessionWatch;
};

} // namespace pos::app
