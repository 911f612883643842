// The provider container and the kinds of provider: plain values, futures, streams and
// notifiers with immutable state. Providers are global definitions; their values live in the
// one container the application root owns (and in each test's own).
#pragma once

#include "pos_app/state/async_value.h"
#include "pos_app/state/kept_while_running.h"
#include "pos_app/state/provider_element.h"

#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace pos::app {

class ProviderBase {
public:
    virtual ~ProviderBase() = default;
    virtual std::unique_ptr<ProviderElement> createElement(Providers& container) const = 0;
};

// Holds each provider's value from its first read until the container ends. Single-threaded:
// the UI thread only.
class Providers {
public:
    Providers() = default;
    Providers(const Providers&) = delete;
    Providers& operator=(const Providers&) = delete;
    ~Providers();

    template <class P>
    typename P::ElementType& element(const P& provider)
    {
        auto found = m_elements.find(&provider);
        if (found == m_elements.end()) {
            auto replaced = m_overrides.find(&provider);
            const ProviderBase& definition = replaced == m_overrides.end()
                ? static_cast<const ProviderBase&>(provider)
                : *replaced->second;
            found = m_elements.emplace(&provider, definition.createElement(*this)).first;
        }
        auto& element = static_cast<typename P::ElementType&>(*found->second);
        element.ensureBuilt();
        return element;
    }
    template <class P>
    const typename P::Value& read(const P& provider)
    {
        return element(provider).value();
    }
    template <class P>
    typename P::NotifierType& notifier(const P& provider)
    {
        return element(provider).notifier();
    }
    // Calls `listener` after every change of the provider's value.
    template <class P>
    Subscription listen(const P& provider, std::function<void()> listener)
    {
        return element(provider).listen(std::move(listener));
    }
    // Disposes the value and computes it again; the providers that watch it follow.
    template <class P>
    void invalidate(const P& provider)
    {
        if (auto found = m_elements.find(&provider); found != m_elements.end())
            found->second->invalidate();
    }
    // Tests: computes `provider` by `replacement`'s definition. Before its first read.
    template <class P>
    void overrideWith(const P& provider, P replacement)
    {
        m_overrides[&provider] = std::make_unique<P>(std::move(replacement));
    }

private:
    std::map<const ProviderBase*, std::unique_ptr<ProviderElement>> m_elements;
    std::map<const ProviderBase*, std::unique_ptr<ProviderBase>> m_overrides;
};

// An element holding a value of type T (or the failure of computing it).
template <class T>
class ValueElement : public ProviderElement {
public:
    using ProviderElement::ProviderElement;
    const T& value()
    {
        ensureBuilt();
        if (m_error)
            std::rethrow_exception(m_error);
        return *m_value;
    }
    void setValue(T value)
    {
        m_value.emplace(std::move(value));
        m_error = nullptr;
        published();
    }

protected:
    void setError(std::exception_ptr error)
    {
        m_value.reset();
        m_error = std::move(error);
        published();
    }
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

// A value computed synchronously from other providers.
template <class T>
class Provider : public ProviderBase {
public:
    using Value = T;
    using Compute = std::function<T(Ref)>;
    class ElementType : public ValueElement<T> {
    public:
        ElementType(Providers& container, Compute compute)
            : ValueElement<T>(container), m_compute(std::move(compute))
        {
        }

    private:
        void build(Ref ref) override
        {
            try {
                T value = m_compute(ref);
                // An equal value is no change: its watchers need not run again.
                if constexpr (std::equality_comparable<T>) {
                    if (this->m_value && *this->m_value == value)
                        return;
                }
                this->setValue(std::move(value));
            } catch (...) {
                this->setError(std::current_exception());
            }
        }
        Compute m_compute;
    };

    explicit Provider(Compute compute) : m_compute(std::move(compute)) {}
    std::unique_ptr<ProviderElement> createElement(Providers& container) const override
    {
        return std::make_unique<ElementType>(container, m_compute);
    }

private:
    Compute m_compute;
};

template <class T>
class AsyncElement;

// Where an asynchronous computation delivers its values; dropped once its computation is no
// longer the current one.
template <class T>
class StreamSink {
public:
    StreamSink(Ref ref, AsyncElement<T>* element) : m_ref(std::move(ref)), m_element(element) {}
    void add(T value) const
    {
        if (m_ref.mounted())
            m_element->setValue(AsyncValue<T>::data(std::move(value)));
    }
    void addError(std::exception_ptr error) const
    {
        if (m_ref.mounted())
            m_element->setValue(AsyncValue<T>::error(std::move(error)));
    }

private:
    Ref m_ref;
    AsyncElement<T>* m_element;
};

// Loading until its computation first delivers; the computation starts after the previous
// value's asynchronous disposal has ended.
template <class T>
class AsyncElement : public ValueElement<AsyncValue<T>> {
public:
    using Compute = std::function<QCoro::Task<>(Ref, StreamSink<T>)>;
    AsyncElement(Providers& container, Compute compute)
        : ValueElement<AsyncValue<T>>(container), m_compute(std::move(compute))
    {
    }

private:
    void build(Ref ref) override
    {
        this->setValue(AsyncValue<T>());
        run(ref, this->takeClosing(), m_compute, StreamSink<T>(ref, this));
    }
    // Runs on after its task is dropped; every effect goes through the sink, which checks
    // that this computation is still the current one.
    static QCoro::Task<> run(Ref ref, std::optional<QCoro::Task<>> closing, Compute compute,
                             StreamSink<T> sink)
    {
        KeptWhileRunning kept;
        co_await kept.start();
        if (closing) {
            try {
                co_await std::move(*closing);
            } catch (...) { // a failed close is the old value's; the new one still starts
            }
        }
        if (!ref.mounted())
            co_return;
        try {
            co_await compute(ref, sink);
        } catch (const ProviderDisposed&) {
        } catch (...) {
            sink.addError(std::current_exception());
        }
    }
    Compute m_compute;
};

// Values delivered over time: loading, then each emitted value or failure.
template <class T>
class StreamProvider : public ProviderBase {
public:
    using Value = AsyncValue<T>;
    using Data = T;
    using ElementType = AsyncElement<T>;
    using Compute = typename AsyncElement<T>::Compute;

    explicit StreamProvider(Compute compute) : m_compute(std::move(compute)) {}
    std::unique_ptr<ProviderElement> createElement(Providers& container) const override
    {
        return std::make_unique<ElementType>(container, m_compute);
    }

private:
    Compute m_compute;
};

// A stream that runs only while watched: its value is disposed (closing what the computation
// opened) when the last listener goes, and a later watcher starts it again from loading.
template <class T>
class AutoDisposeStreamProvider : public StreamProvider<T> {
public:
    using StreamProvider<T>::StreamProvider;
    std::unique_ptr<ProviderElement> createElement(Providers& container) const override
    {
        auto element = StreamProvider<T>::createElement(container);
        element->disposeWhenUnwatched();
        return element;
    }
};

// One value computed asynchronously.
template <class T>
class FutureProvider : public StreamProvider<T> {
public:
    using Future = std::function<QCoro::Task<T>(Ref)>;
    explicit FutureProvider(Future future)
        : StreamProvider<T>(
              [future = std::move(future)](Ref ref, StreamSink<T> sink) -> QCoro::Task<> {
                  sink.add(co_await future(ref));
              })
    {
    }
};

// The base of a notifier: an immutable state value replaced as a whole, each replacement
// published to the provider's watchers.
template <class S>
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual S build() = 0;
    const S& state() const { return m_state->value(); }
    void setState(S state) { m_publish(std::move(state)); }

protected:
    const Ref& ref() const { return *m_ref; }

private:
    template <class N>
    friend class NotifierProvider;
    std::optional<Ref> m_ref;
    const std::optional<S>* m_state = nullptr;
    std::function<void(S)> m_publish;
};

template <class N>
class NotifierProvider : public ProviderBase {
public:
    using NotifierType = N;
    using Value = std::remove_cvref_t<decltype(std::declval<N&>().build())>;
    using Make = std::function<std::unique_ptr<N>()>;

    class ElementType : public ValueElement<Value> {
    public:
        ElementType(Providers& container, std::unique_ptr<N> notifier)
            : ValueElement<Value>(container), m_notifier(std::move(notifier))
        {
            m_notifier->m_state = &this->m_value;
            m_notifier->m_publish = [this](Value state) { this->setValue(std::move(state)); };
        }
        N& notifier() { return *m_notifier; }

    private:
        void build(Ref ref) override
        {
            m_notifier->m_ref.emplace(ref);
            try {
                this->setValue(m_notifier->build());
            } catch (...) {
                this->setError(std::current_exception());
            }
        }
        std::unique_ptr<N> m_notifier;
    };

    explicit NotifierProvider(Make make = [] { return std::make_unique<N>(); })
        : m_make(std::move(make))
    {
    }
    std::unique_ptr<ProviderElement> createElement(Providers& container) const override
    {
        return std::make_unique<ElementType>(container, m_make());
    }

private:
    Make m_make;
};

// The base of an asynchronous notifier: its state is an AsyncValue, loading until build ends.
template <class S>
class AsyncNotifier {
public:
    virtual ~AsyncNotifier() = default;
    virtual QCoro::Task<S> build() = 0;
    const AsyncValue<S>& state() const { return m_state->value(); }
    void setState(AsyncValue<S> state) { m_publish(std::move(state)); }

protected:
    const Ref& ref() const { return *m_ref; }

private:
    template <class N>
    friend class AsyncNotifierProvider;
    std::optional<Ref> m_ref;
    const std::optional<AsyncValue<S>>* m_state = nullptr;
    std::function<void(AsyncValue<S>)> m_publish;
};

template <class N>
class AsyncNotifierProvider : public ProviderBase {
public:
    using NotifierType = N;
    using Data = typename decltype(std::declval<N&>().build())::value_type;
    using Value = AsyncValue<Data>;
    using Make = std::function<std::unique_ptr<N>()>;

    class ElementType : public AsyncElement<Data> {
    public:
        ElementType(Providers& container, std::unique_ptr<N> notifier)
            : AsyncElement<Data>(container, compute(*notifier)), m_notifier(std::move(notifier))
        {
            m_notifier->m_state = &this->m_value;
            m_notifier->m_publish = [this](Value state) { this->setValue(std::move(state)); };
        }
        N& notifier() { return *m_notifier; }

    private:
        static typename AsyncElement<Data>::Compute compute(N& notifier)
        {
            return [&notifier](Ref ref, StreamSink<Data> sink) -> QCoro::Task<> {
                notifier.m_ref.emplace(ref);
                sink.add(co_await notifier.build());
            };
        }
        std::unique_ptr<N> m_notifier;
    };

    explicit AsyncNotifierProvider(Make make = [] { return std::make_unique<N>(); })
        : m_make(std::move(make))
    {
    }
    std::unique_ptr<ProviderElement> createElement(Providers& container) const override
    {
        return std::make_unique<ElementType>(container, m_make());
    }

private:
    Make m_make;
};

// Providers made on demand, one per key, each living like any global provider.
template <class Key, class P>
class ProviderFamily {
public:
    explicit ProviderFamily(std::function<P(const Key&)> make) : m_make(std::move(make)) {}
    const P& operator()(const Key& key) const
    {
        auto found = m_members.find(key);
        if (found == m_members.end())
            found = m_members.emplace(key, std::make_unique<P>(m_make(key))).first;
        return *found->second;
    }

private:
    std::function<P(const Key&)> m_make;
    mutable std::map<Key, std::unique_ptr<P>> m_members;
};

template <class P>
const typename P::Value& Ref::watch(const P& provider) const
{
    auto& self = element();
    auto& source = container().element(provider);
    source.addDependent(self);
    return source.value();
}

template <class P>
const typename P::Value& Ref::read(const P& provider) const
{
    element();
    return container().read(provider);
}

template <class P>
QCoro::Task<typename P::Data> Ref::future(const P& provider) const
{
    const Ref self = *this;
    self.container().element(provider).addDependent(self.element());
    co_return co_await self.readFuture(provider);
}

template <class P>
QCoro::Task<typename P::Data> Ref::readFuture(const P& provider) const
{
    const Ref self = *this;
    auto& source = self.container().element(provider);
    while (source.value().isLoading())
        co_await source.nextValue(self.element());
    co_return source.value().value();
}

template <class P>
typename P::NotifierType& Ref::notifier(const P& provider) const
{
    element();
    return container().notifier(provider);
}

template <class P>
void Ref::invalidate(const P& provider) const
{
    container().invalidate(provider);
}

} // namespace pos::app
