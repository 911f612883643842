// Helpers shared by the selling-rule tests.
#pragma once

#include "pos_core/decimal.h"
#include "pos_core/rule_violation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pos::test {

inline core::Decimal dec(const char* text)
{
    return core::Decimal::parse(text);
}

// The error of type Error that `action` throws, or none when it throws nothing.
template <typename Error, typename Action>
std::optional<Error> caught(Action&& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

// Runs `action` and checks that it refuses with exactly this code and field.
template <typename Action>
void expectViolation(Action&& action, const std::string& code,
                     const std::optional<std::string>& field)
{
    const auto violation = caught<core::RuleViolation>(action);
    ASSERT_TRUE(violation) << "expected RuleViolation(" << code << ")";
    EXPECT_EQ(violation->code(), code);
    EXPECT_EQ(violation->field(), field);
}

} // namespace pos::test
