// The container's record of one provider.
#include "pos_app/state/provider_element.h"

#include "pos_app/state/kept_while_running.h"
#include "pos_app/state/providers.h"

#include <algorithm>

namespace pos::app {

// Keeps provider values current through a graph of elements linked both ways, dependency and
// dependent. A publish tells listeners, rebuilds dependents and then resumes waiting coroutines;
// disposal raises the generation, cuts the links to dependencies and runs the closing steps. A Ref
// remembers the generation it was made for, so one left over from an older computation is refused
// instead of acting on the new one.
bool Ref::mounted() const
{
    // The flag is read first because m_element dangles once the element is destroyed; the shared
    // flag outlives it.
    return *m_alive && m_element->generation() == m_generation;
}

ProviderElement& Ref::element() const
{
    if (!mounted())
        throw ProviderDisposed();
    return *m_element;
}

Providers& Ref::container() const
{
    return element().container();
}

void Ref::onDispose(std::function<void()> step) const
{
    element().addDisposeStep(std::move(step));
}

void Ref::onDisposeAsync(std::function<QCoro::Task<>()> step) const
{
    element().addAsyncDisposeStep(std::move(step));
}

void Ref::invalidateSelf() const
{
    element().invalidate();
}

ProviderElement::ProviderElement(Providers& container) : m_container(container)
{
}

ProviderElement::~ProviderElement()
{
    *m_alive = false;
}

void ProviderElement::ensureBuilt()
{
    if (m_built)
        return;
    // Set before build, because build can publish and a listener reading the value comes back
    // here; it must not start a second build.
    m_built = true;
    build(Ref(m_alive, this, m_generation));
}

void ProviderElement::invalidate()
{
    dispose();
    ensureBuilt();
}

void ProviderElement::shutDown()
{
    dispose();
    m_dependents.clear();
    for (auto& waiter : m_waiters)
        waiter.owner = nullptr; // resumed below, never by a publish again
    auto waiters = std::exchange(m_waiters, {});
    // The failure slot lies in the suspended coroutine's own frame, so it is written before the
    // resume, which may free that frame.
    for (const auto& waiter : waiters) {
        *waiter.failure = std::make_exception_ptr(ProviderDisposed());
        waiter.handle.resume();
    }
}

Subscription ProviderElement::listen(std::function<void()> listener)
{
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return Subscription([this, id, alive = m_alive] {
        if (!*alive)
            return;
        m_listeners.erase(id);
        if (m_disposeWhenUnwatched && m_listeners.empty() && m_dependents.empty())
            dispose();
    });
}

void ProviderElement::addDependent(ProviderElement& dependent)
{
    if (&dependent == this)
        return;
    m_dependents.insert(&dependent);
    dependent.m_dependencies.insert(this);
}

ProviderElement::NextValue ProviderElement::nextValue(ProviderElement& waiter)
{
    return NextValue{this, &waiter, nullptr};
}

void ProviderElement::published()
{
    // Taken out first, so a coroutine that finds the value still loading and waits again joins the
    // next publish, not this one.
    auto waiters = std::exchange(m_waiters, {});
    std::vector<ProviderElement*> dependents;
    for (auto* dependent : m_dependents) {
        // A dependent that is waiting gets the value by being resumed; invalidating it would
        // discard the very computation about to receive it.
        const bool waiting = std::any_of(waiters.begin(), waiters.end(),
                                         [&](const Waiter& w) { return w.owner == dependent; });
        if (!waiting)
            dependents.push_back(dependent);
    }
    const auto alive = m_alive;
    for (const auto& [id, listener] : std::map(m_listeners)) {
        listener();
        if (!*alive)
            return;
    }
    for (auto* dependent : dependents)
        dependent->invalidate();
    for (const auto& waiter : waiters)
        waiter.handle.resume();
}

void ProviderElement::dispose()
{
    ++m_generation;
    m_built = false;
    for (auto* dependency : m_dependencies) {
        dependency->m_dependents.erase(this);
        dependency->removeWaitersOf(*this);
    }
    m_dependencies.clear();
    auto steps = std::exchange(m_disposeSteps, {});
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        (*step)();
    auto asyncSteps = std::exchange(m_asyncDisposeSteps, {});
    // The earlier close and the steps are passed as parameters, not captures, because the closure
    // is gone after this statement while the coroutine may run on.
    if (!asyncSteps.empty() || m_closing) {
        // Chained after an earlier close still running, so closes never overlap.
        m_closing = [](std::optional<QCoro::Task<>> earlier,
                       std::vector<std::function<QCoro::Task<>()>> pending) -> QCoro::Task<> {
            KeptWhileRunning kept;
            co_await kept.start();
            if (earlier)
                co_await std::move(*earlier);
            for (auto step = pending.rbegin(); step != pending.rend(); ++step)
                co_await (*step)();
        }(std::exchange(m_closing, std::nullopt), std::move(asyncSteps));
    }
}

void ProviderElement::removeWaitersOf(ProviderElement& owner)
{
    std::vector<Waiter> removed;
    std::erase_if(m_waiters, [&](const Waiter& waiter) {
        if (waiter.owner != &owner)
            return false;
        removed.push_back(waiter);
        return true;
    });
    // Resumed only after the erase has finished, since resumed code could change m_waiters.
    for (const auto& waiter : removed) {
        *waiter.failure = std::make_exception_ptr(ProviderDisposed());
        waiter.handle.resume();
    }
}

Providers::~Providers()
{
    // Elements are shut down while the others still exist, as their steps and resumed coroutines
    // may reach one another; the map frees them afterwards.
    for (auto& [definition, element] : m_elements)
        element->shutDown();
}

} // namespace pos::app
