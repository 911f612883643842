// Waiting for an asynchronous provider's data from outside a provider: from a screen's action.
#pragma once

#include "pos_app/state/providers.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>

namespace pos::app {

// The provider's data once it has some (reading it starts it); rethrows its failure. The wait
// resumes inside the provider's publication, while the container is certainly alive; a
// container that ends first leaves it waiting for good.
template <class P>
QCoro::Task<typename P::Data> awaitData(Providers& providers, const P& provider)
{
    while (providers.read(provider).isLoading()) {
        struct NextValue {
            Providers& container;
            const P& source;
            std::shared_ptr<Subscription> subscription = std::make_shared<Subscription>();
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle)
            {
                *subscription = container.listen(source, [subscription = subscription, handle] {
                    *subscription = Subscription();
                    handle.resume();
                });
            }
            void await_resume() const noexcept {}
        };
        NextValue next{providers, provider};
        co_await next;
    }
    co_return providers.read(provider).value();
}

} // namespace pos::app
