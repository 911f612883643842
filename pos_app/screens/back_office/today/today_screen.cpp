// The today screen: loads the today report, lays its content out for the window's width, and
// reloads in place, the figures shown staying until the new ones arrive.
#include "pos_app/screens/back_office/today/today_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/today/today_view.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/ui/swap_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {

// Loads the today report and lays it out again whenever the window's layout or the language
// changes. TodayScreen gives a ManagerLoader two callbacks, one that reads the report and one that
// builds a scrolled TodayContent from it; the reload button works on that same loader.
// TodayContent owns its report, so a new layout needs no new read. Its layOut() remembers the
// layout last built and skips the work while that is unchanged.
TodayScreen::TodayScreen(Providers& providers, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("today-screen"));
    const AppLocalizations l = AppLocalizations::of(this);
    m_loader = new ManagerLoader<TodayReport>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<TodayReport>> {
            // The lambda captures nothing, so the coroutine does not need the lambda object to
            // outlive the await.
            co_return co_await loadTodayReport(api);
        },
        [&providers](const TodayReport& report, std::function<void()>) -> QWidget* {
            return scrolledBody(new TodayContent(providers, report), unpadded());
        });

    QToolButton* refresh = reloadButton(m_loader, this);
    refresh->setObjectName(QStringLiteral("today-refresh"));
    framePage(this, l.todayTitle(), {refresh}).body->addWidget(m_loader, 1);
}

TodayContent::TodayContent(Providers& providers, TodayReport report, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_report(std::move(report)),
      m_stack(new QStackedLayout(this))
{
    setContentsMargins(24, 16, 24, 24);
    layOut();
}

void TodayContent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Forgets the layout, or layOut() would find it unchanged and keep the page in the old
        // language.
        m_layout.reset();
        layOut();
    }
}

void TodayContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void TodayContent::layOut()
{
    const SellLayout layout = WindowLayout::of(m_providers, this).layout;
    // An empty m_layout equals no layout, so the first call and the one after a language change
    // always build.
    if (m_layout == layout)
        return;
    m_layout = layout;
    swapPage(*m_stack, new TodayView(AppLocalizations::of(this), m_report, layout));
}

} // namespace pos::app
