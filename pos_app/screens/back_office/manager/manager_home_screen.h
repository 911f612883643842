// The manager's home on the till: who is signed in, and the back-office screens that run here,
// each opened as a page over the home (those the role may open); then the sign-out.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>

namespace pos::app {

class BusinessAccess;
struct ManagerSession;

class ManagerHomeScreen : public QWidget {
    Q_OBJECT
public:
    ManagerHomeScreen(Providers& providers, const ManagerSession& session,
                      QWidget* parent = nullptr);

private:
    QWidget* moduleRows(const BusinessAccess& access);
    void signOut();

    Providers& m_providers;
};

} // namespace pos::app
