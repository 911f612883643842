// The back office of a device without a till: the banner with its sign-out above the dashboard;
// signing out ends the manager session, then the reason.
#include "pos_app/screens/back_office/no_till_home.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/dashboard_screen.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/state/account_providers.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/started_task.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

NoTillHome::NoTillHome(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("no-till-home"));
    auto* banner = new QWidget;
    banner->setObjectName(QStringLiteral("no-till-banner"));
    banner->setProperty("variant", QStringLiteral("banner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    auto* text = paragraph(l.noTillRole());
    m_signOut = themedButton(QStringLiteral("no-till-sign-out"), l.signOut(), ButtonLook::text);
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(16, 8, 16, 8); // the same on both sides: a layout does not mirror them
    row->addWidget(text, 1, Qt::AlignVCenter);
    row->addWidget(m_signOut);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addWidget(new DashboardScreen(providers), 1);
    connect(m_signOut, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, signOut()); });
}

QCoro::Task<> NoTillHome::signOut()
{
    QPointer<NoTillHome> self(this);
    Providers& providers = m_providers;
    m_signOut->setEnabled(false);
    // The session ends first, so the gate never shows its steps beside a live session.
    co_await providers.notifier(managerSessionProvider).signOut();
    providers.notifier(noTillReasonProvider).set(std::nullopt);
    if (self)
        m_signOut->setEnabled(true);
}

} // namespace pos::app
