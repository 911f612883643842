// Builds the business home around the app's one stack of back-office pages.
#include "pos_app/screens/back_office/business_home.h"

#include "pos_app/screens/back_office/dashboard_screen.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/hardware/language_menu.h"
#include "pos_app/screens/shift/z_report_dialog.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/started_task.h"
#include "pos_app/theme/brand_title.h"
#include "pos_app/ui/page_stack.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {

// One stack for the life of the app: a business home that the gate shows again finds the pages
// it left open, as long as the same back-office session stands. A till is shared by a shop's
// staff, so the pages (and half-filled forms) of a session that ended are never shown to the
// next user.
struct BusinessPages {
    QPointer<PageStack> stack;
    // The token of the session the pages were opened under; a new sign-in has a new one. Only
    // compared, never shown or written anywhere.
    std::string session;
    // The Z number of the closed shift whose report the home showed until it was dismissed.
    std::string zReportSeen;
    ~BusinessPages() { delete stack.data(); }
};

namespace {

const Provider<std::shared_ptr<BusinessPages>> businessPagesProvider([](Ref) {
    return std::make_shared<BusinessPages>();
});

// The brand at the bar's start in either direction: it draws itself left to right, so left to
// itself it would stand at the left of a right-to-left page.
// The language at its end: outside the shell there is no settings hub to choose it in.
QWidget* brandAtStart(Providers& providers)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new BrandTitle(28));
    row->addStretch(1);
    row->addWidget(new LanguageMenuButton(providers));
    return holder;
}

QWidget* dashboardRoot(Providers& providers)
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("business-dashboard"));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(appBar(brandAtStart(providers)));
    layout->addWidget(new DashboardScreen(providers), 1);
    return root;
}

std::string sessionToken(Providers& providers)
{
    const auto& session = providers.read(managerSessionProvider);
    return session ? session->token : std::string();
}

// Closes every page opened under another session: the home starts again at its dashboard.
void keepPagesOfTheSession(BusinessPages& pages, Providers& providers)
{
    std::string session = sessionToken(providers);
    if (session == pages.session)
        return;
    pages.session = std::move(session);
    if (pages.stack)
        pages.stack->popAbove();
}

} // namespace

BusinessHome::BusinessHome(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_shared(providers.read(businessPagesProvider))
{
    setObjectName(QStringLiteral("business-home"));
    const std::shared_ptr<BusinessPages>& shared = m_shared;
    if (!shared->stack)
        shared->stack = new PageStack(dashboardRoot(providers));
    keepPagesOfTheSession(*shared, providers);
    m_sessionWatch = providers.listen(managerSessionProvider, [shared, &providers] {
        keepPagesOfTheSession(*shared, providers);
    });
    m_pages = shared->stack;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    m_pages->show();
    // The gate may bring the home as soon as the shift is closed, before the close hands its
    // report on: the report is shown whenever it comes.
    m_closedWatch = providers.listen(lastClosedShiftProvider, [this] { showClosedShift(); });
    QMetaObject::invokeMethod(
        this, [this] { showClosedShift(); }, Qt::QueuedConnection);
}

void BusinessHome::showClosedShift()
{
    const auto& closed = m_providers.read(lastClosedShiftProvider);
    if (!closed || closed->number == m_shared->zReportSeen || m_zReport || !window()->isVisible())
        return;
    m_zReport = new ZReportDialog(this, m_providers, *closed);
    // Seen once dismissed; a home that goes with the dialog open shows it again next time.
    connect(m_zReport, &QDialog::finished, this,
            [shared = m_shared, number = closed->number] { shared->zReportSeen = number; });
    startTask(this, m_providers,
              [](ZReportDialog* dialog) -> QCoro::Task<> { co_await dialog->run(); }(m_zReport));
}

BusinessHome::~BusinessHome()
{
    // The stack outlives this home; it is only lent to it.
    if (m_pages && m_pages->parent() == this) {
        m_pages->hide();
        m_pages->setParent(nullptr);
    }
}

} // namespace pos::app
