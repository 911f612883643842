// Shows the manager sign-in or the manager's home by the session.
#include "pos_app/screens/back_office/manager/manager_area_screen.h"

#include "pos_app/screens/back_office/manager/manager_home_screen.h"
#include "pos_app/screens/back_office/manager/manager_sign_in_screen.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/swap_page.h"

#include <QStackedLayout>

namespace pos::app {

ManagerAreaScreen::ManagerAreaScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("manager-area"));
    m_sessionWatch = providers.listen(managerSessionProvider, [this] { sessionChanged(); });
    sessionChanged();
}

void ManagerAreaScreen::sessionChanged()
{
    const auto& session = m_providers.read(managerSessionProvider);
    std::optional<std::string> token;
    if (session)
        token = session->token;
    // A form being filled in is not thrown away for a change that shows the same page.
    if (m_built && token == m_shownToken)
        return;
    // The pages the last session opened over this one (and their half-filled forms) are never
    // left for the next user of the till.
    if (m_built)
        if (PageStack* pages = PageStack::of(this))
            pages->popAbove(PageStack::pageOf(this));
    m_built = true;
    m_shownToken = token;
    swapPage(*m_stack,
             session ? static_cast<QWidget*>(new ManagerHomeScreen(m_providers, *session))
                     : new ManagerSignInScreen(m_providers));
}

} // namespace pos::app
