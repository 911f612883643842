// The exceptions the pure rules throw for malformed input; selling refusals are RuleViolations.
#pragma once

#include <stdexcept>
#include <string>

// The failure kinds of the pure rules besides RuleViolation. They mean broken input or a broken
// precondition, never a business refusal, so no selling rule catches them.
namespace pos::core {

// Text that is not in the expected form; source() is the offending text.
class FormatError : public std::runtime_error {
public:
    FormatError(const std::string& message, std::string source)
        : std::runtime_error(message), m_source(std::move(source))
    {
    }
    const std::string& source() const { return m_source; }

private:
    std::string m_source;
};

// An argument outside what the operation accepts; name() is the parameter, value() its text.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& message, std::string name = {}, std::string value = {})
        : std::invalid_argument(message), m_name(std::move(name)), m_value(std::move(value))
    {
    }
    const std::string& name() const { return m_name; }
    const std::string& value() const { return m_value; }

private:
    std::string m_name;
    std::string m_value;
};

// A value that cannot be turned into what was asked (a number beyond 64 bits).
class StateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A JSON value of the wrong type where a fixed type is required.
class TypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace pos::core
