// The value of an asynchronous provider: still loading, its data, or the failure that ended it.
#pragma once

#include <exception>
#include <optional>
#include <utility>

namespace pos::app {

template <class T>
class AsyncValue {
public:
    AsyncValue() = default; // loading
    static AsyncValue data(T value)
    {
        AsyncValue result;
        result.m_data.emplace(std::move(value));
        return result;
    }
    static AsyncValue error(std::exception_ptr failure)
    {
        AsyncValue result;
        result.m_error = std::move(failure);
        return result;
    }

    bool isLoading() const { return !m_data && !m_error; }
    bool hasData() const { return m_data.has_value(); }
    bool hasError() const { return m_error != nullptr; }
    const std::exception_ptr& errorValue() const { return m_error; }
    // The data; rethrows the failure; throws std::bad_optional_access while loading.
    const T& value() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
        return m_data.value();
    }
    const T* dataOrNull() const { return m_data ? &*m_data : nullptr; }

private:
    std::optional<T> m_data;
    std::exception_ptr m_error;
};

} // namespace pos::app
