// The home page of the back office: the business-account sign-in while nobody is signed in to
// it; then a greeting, the way to the till and the signed-in user's account card.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>

class QStackedLayout;

namespace pos::app {

class AppLocalizations;
struct ManagerSession;

// The display name of a server role; any role the till does not know reads "Cashier".
QString roleLabel(const AppLocalizations& l, const std::string& role);

class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    // From this width on the account card stands beside the main column.
    static constexpr int sideBySideFrom = 1180;

    explicit DashboardScreen(Providers& providers, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* signedOut(const AppLocalizations& l);
    QWidget* signedIn(const AppLocalizations& l, const ManagerSession& session);
    QWidget* accountCard(const AppLocalizations& l, const ManagerSession& session);
    void sellHere();
    void openPassword();
    void signOut();

    Providers& m_providers;
    QStackedLayout* m_stack;
    bool m_sideBySide = false;
    Subscription m_sessionWatch;
    Subscription m_suspendedWatch;
    Subscription m_staffWatch;
};

} // namespace pos::app
