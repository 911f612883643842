// Rebuilding a view when a provider it read changes: each build reads through `watch`, and any
// change of what the last build read schedules one more build.
#pragma once

#include "pos_app/state/providers.h"

#include <QObject>

#include <functional>
#include <set>
#include <vector>

namespace pos::app {

class ViewWatch {
public:
    // `rebuild` runs from the event loop, never inside a provider's publication, so it may
    // replace widgets freely; changes that arrive together give one build. It stops with `owner`.
    ViewWatch(QObject* owner, Providers& providers, std::function<void()> rebuild);

    Providers& providers() const { return m_providers; }

    // Forgets what the last build read; call at the start of each build.
    void restart();

    template <class P>
    const typename P::Value& watch(const P& provider)
    {
        if (m_watched.insert(&provider).second)
            m_subscriptions.push_back(m_providers.listen(provider, [this] { schedule(); }));
        return m_providers.read(provider);
    }

private:
    void schedule();

    QObject* m_owner;
    Providers& m_providers;
    std::function<void()> m_rebuild;
    std::set<const void*> m_watched;
    std::vector<Subscription> m_subscriptions;
    bool m_scheduled = false;
};

} // namespace pos::app
