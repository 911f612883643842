// Schedules a view's next build after a change of what it watched.
#include "pos_app/state/view_watch.h"

#include <QMetaObject>

namespace pos::app {

ViewWatch::ViewWatch(QObject* owner, Providers& providers, std::function<void()> rebuild)
    : m_owner(owner), m_providers(providers), m_rebuild(std::move(rebuild))
{
}

void ViewWatch::restart()
{
    // Let go of only after this build: a provider that runs only while watched, and that the
    // new build watches again, keeps running instead of stopping and starting over.
    auto previous = std::make_shared<std::vector<Subscription>>(std::move(m_subscriptions));
    m_subscriptions.clear();
    m_watched.clear();
    QMetaObject::invokeMethod(
        m_owner, [previous] { previous->clear(); }, Qt::QueuedConnection);
}

void ViewWatch::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        m_owner,
        [this] {
            m_scheduled = false;
            m_rebuild();
        },
        Qt::QueuedConnection);
}

} // namespace pos::app
