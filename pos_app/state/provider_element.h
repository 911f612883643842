// The container's record of one provider: its value's life, its dependencies and dependents,
// its listeners and what its disposal must close.
#pragma once

#include "pos_app/data/database.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace pos::app {

class Providers;
class ProviderElement;

// Thrown into a computation whose provider was disposed or rebuilt while it waited: what it
// would still produce belongs to nobody.
class ProviderDisposed : public std::runtime_error {
public:
    ProviderDisposed() : std::runtime_error("provider disposed") {}
};

// The handle a provider's computation gets: it reads other providers (watching them, so it runs
// again when they change), registers its disposal steps, and tells whether the computation is
// still the current one. Copied into coroutines; every use after the element is gone or
// rebuilt throws ProviderDisposed.
class Ref {
public:
    Ref(std::shared_ptr<bool> alive, ProviderElement* element, std::uint64_t generation)
        : m_alive(std::move(alive)), m_element(element), m_generation(generation)
    {
    }

    bool mounted() const;
    Providers& container() const;
    // Runs when the value is disposed (invalidation, a watched provider changing, the
    // container ending), newest first.
    void onDispose(std::function<void()> step) const;
    // An asynchronous disposal step: it starts at disposal, and the provider's next
    // computation waits for it to end.
    void onDisposeAsync(std::function<QCoro::Task<>()> step) const;
    void invalidateSelf() const;
    ProviderElement& element() const; // throws ProviderDisposed when not mounted

    // Reads a provider and runs this computation again when its value changes.
    template <class P>
    const typename P::Value& watch(const P& provider) const;
    // Reads a provider once, without depending on it.
    template <class P>
    const typename P::Value& read(const P& provider) const;
    // Waits for an asynchronous provider's data (rethrowing its failure) and depends on it.
    template <class P>
    QCoro::Task<typename P::Data> future(const P& provider) const;
    // Waits for an asynchronous provider's data without depending on it.
    template <class P>
    QCoro::Task<typename P::Data> readFuture(const P& provider) const;
    template <class P>
    typename P::NotifierType& notifier(const P& provider) const;
    template <class P>
    void invalidate(const P& provider) const;

private:
    std::shared_ptr<bool> m_alive;
    ProviderElement* m_element;
    std::uint64_t m_generation;
};

class ProviderElement {
public:
    ProviderElement(Providers& container);
    virtual ~ProviderElement();
    ProviderElement(const ProviderElement&) = delete;
    ProviderElement& operator=(const ProviderElement&) = delete;

    Providers& container() const { return m_container; }
    std::uint64_t generation() const { return m_generation; }
    void ensureBuilt();
    // Disposes the current value and computes it again.
    void invalidate();
    // The container's end: disposes without computing again and resumes every waiter.
    void shutDown();
    Subscription listen(std::function<void()> listener);
    // From now on the value is disposed as soon as nobody listens to it or depends on it; the
    // next read computes it afresh.
    void disposeWhenUnwatched() { m_disposeWhenUnwatched = true; }
    void addDependent(ProviderElement& dependent);
    // Suspends until this element publishes its next value (or the waiter's own element is
    // disposed, which resumes it with ProviderDisposed).
    struct NextValue;
    NextValue nextValue(ProviderElement& waiter);

    void addDisposeStep(std::function<void()> step) { m_disposeSteps.push_back(std::move(step)); }
    void addAsyncDisposeStep(std::function<QCoro::Task<>()> step)
    {
        m_asyncDisposeSteps.push_back(std::move(step));
    }

protected:
    virtual void build(Ref ref) = 0;
    // Called after the value changed: resumes waiters, tells listeners, rebuilds dependents.
    void published();
    // The asynchronous disposal still running, taken by the computation that must wait for it.
    std::optional<QCoro::Task<>> takeClosing() { return std::exchange(m_closing, std::nullopt); }
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    struct Waiter {
        ProviderElement* owner;
        std::coroutine_handle<> handle;
        std::exception_ptr* failure;
    };
    void dispose();
    void removeWaitersOf(ProviderElement& owner);

    Providers& m_container;
    bool m_built = false;
    bool m_disposeWhenUnwatched = false;
    std::uint64_t m_generation = 0;
    std::set<ProviderElement*> m_dependencies;
    std::set<ProviderElement*> m_dependents;
    std::vector<Waiter> m_waiters;
    std::map<int, std::function<void()>> m_listeners;
    int m_nextListener = 0;
    std::vector<std::function<void()>> m_disposeSteps;
    std::vector<std::function<QCoro::Task<>()>> m_asyncDisposeSteps;
    std::optional<QCoro::Task<>> m_closing;
};

struct ProviderElement::NextValue {
    ProviderElement* source;
    ProviderElement* waiter;
    std::exception_ptr failure;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        source->m_waiters.push_back({waiter, handle, &failure});
    }
    void await_resume() const
    {
        if (failure)
            std::rethrow_exception(failure);
    }
};

} // namespace pos::app
