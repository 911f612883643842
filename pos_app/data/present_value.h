// A column value a partial insert or update may leave out, as the generated companions hold them.
#pragma once

#include "pos_app/data/sql_value.h"

#include <concepts>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace pos::app {

// A companion's value for one column: absent (the statement leaves the column alone) or
// present. For a nullable column T is std::optional<...>, so a present value may be null.
template <class T>
class Value {
public:
    Value() = default;
    template <class U>
    requires std::constructible_from<T, U&&> &&
        (!std::same_as<std::remove_cvref_t<U>, Value>)Value(U&& value)
        : m_value(std::in_place, std::forward<U>(value))
    {
    }

    static Value absent() { return Value(); }

    bool present() const { return m_value.has_value(); }
    const T& value() const
    {
        if (!m_value)
            throw std::logic_error("the value is absent");
        return *m_value;
    }

    // "Value(x)" or "Value.absent()"
    std::string toString() const
    {
        return m_value ? "Value(" + SqlTraits<T>::text(*m_value) + ")" : "Value.absent()";
    }

    bool operator==(const Value&) const = default;

private:
    std::optional<T> m_value;
};

} // namespace pos::app
