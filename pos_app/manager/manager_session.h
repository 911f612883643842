// Who is signed in to the back office, and how a manager sign-in can fail.
#pragma once

#include "pos_app/manager/manager_user.h"

#include <exception>
#include <string>

namespace pos::app {

// Lives only in memory: the token is never written anywhere.
struct ManagerSession {
    std::string token;
    ManagerUser user;
    std::string business; // the business code, trimmed
};

// The server wants a two-factor code; codeWasGiven tells a wrong code from a missing one.
class TwoFactorCodeNeeded : public std::exception {
public:
    explicit TwoFactorCodeNeeded(bool codeWasGiven) : m_codeWasGiven(codeWasGiven) {}
    bool codeWasGiven() const { return m_codeWasGiven; }
    const char* what() const noexcept override { return "A two-factor code is needed"; }

private:
    bool m_codeWasGiven;
};

// The server refused the business, e-mail or password.
class WrongCredentials : public std::exception {
public:
    static const WrongCredentials& instance();
    const char* what() const noexcept override { return "Wrong business, e-mail or password"; }

private:
    WrongCredentials() = default;
};

} // namespace pos::app
