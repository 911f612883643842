// Staff PIN sign-in: the refusal of an offline sign-in. The sign-in itself is built on this.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace pos::app {

// Why an offline PIN sign-in was refused, in declared order.
enum class StaffSignInFailure { wrongPin, locked, needsOnlineSignIn };

// The value's name, such as "wrongPin".
std::string_view failureName(StaffSignInFailure failure);

class StaffSignInException : public std::exception {
public:
    explicit StaffSignInException(StaffSignInFailure failure);

    StaffSignInFailure failure() const { return m_failure; }

    // "StaffSignInException(wrongPin)".
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    StaffSignInFailure m_failure;
    std::string m_text;
};

} // namespace pos::app
