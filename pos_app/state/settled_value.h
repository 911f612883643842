// Waiting, outside any provider, for an asynchronous provider to have its value: what a view's
// action does before it uses the services or a live list.
#pragma once

#include "pos_app/state/providers.h"

#include <QCoreApplication>
#include <QPointer>

#include <coroutine>
#include <memory>

namespace pos::app {

// Resumes its awaiter, from the event loop, after the provider's next change.
template <class P>
class ProviderChanged {
public:
    ProviderChanged(Providers& providers, const P& provider)
        : m_providers(providers), m_provider(provider)
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiter)
    {
        m_subscription = m_providers.listen(m_provider, [this, awaiter] {
            if (std::exchange(m_changed, true))
                return;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [awaiter] { awaiter.resume(); },
                Qt::QueuedConnection);
        });
    }
    void await_resume() noexcept { m_subscription = {}; }

private:
    Providers& m_providers;
    const P& m_provider;
    Subscription m_subscription;
    bool m_changed = false;
};

// The provider's data once it has loaded; rethrows its failure.
template <class P>
QCoro::Task<typename P::Data> settledValue(Providers& providers, const P& provider)
{
    while (providers.read(provider).isLoading())
        co_await ProviderChanged<P>(providers, provider);
    co_return providers.read(provider).value();
}

} // namespace pos::app
