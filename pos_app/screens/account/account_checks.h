// The field checks of the account forms: each gives the message to show, or none when the value
// passes.
#pragma once

#include <QString>

#include <optional>

namespace pos::app {

class AppLocalizations;

// Empty after trimming white space at both ends.
std::optional<QString> required(const AppLocalizations& l, const QString& value);
// Some text, an "@", a domain with a dot inside; no spaces and no second "@". Trimmed first.
std::optional<QString> emailError(const AppLocalizations& l, const QString& value);
// Fewer than `length` characters after trimming reads as missing.
std::optional<QString> atLeast(const AppLocalizations& l, int length, const QString& value);
// Empty as typed: spaces count as a password.
std::optional<QString> notEmpty(const AppLocalizations& l, const QString& value);
// A new password: at least 10 characters, spaces included.
std::optional<QString> passwordLength(const AppLocalizations& l, const QString& value);
std::optional<QString> sameAs(const AppLocalizations& l, const QString& first,
                              const QString& second);

} // namespace pos::app
