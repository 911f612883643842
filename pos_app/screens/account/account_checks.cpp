// The account forms' field checks as plain functions of the typed text: each answers the
// translated message to show under the field, or nothing, and the forms call them on submit.
#include "pos_app/screens/account/account_checks.h"

#include "pos_app/l10n/app_localizations.h"

#include <QRegularExpression>

namespace pos::app {

namespace {
constexpr int minimumPasswordLength = 10;
} // namespace

std::optional<QString> required(const AppLocalizations& l, const QString& value)
{
    if (value.trimmed().isEmpty())
        return l.fieldRequired();
    return std::nullopt;
}

std::optional<QString> emailError(const AppLocalizations& l, const QString& value)
{
    static const QRegularExpression shape(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (!shape.match(value.trimmed()).hasMatch())
        return l.emailInvalid();
    return std::nullopt;
}

std::optional<QString> atLeast(const AppLocalizations& l, int length, const QString& value)
{
    if (value.trimmed().size() < length)
        return l.fieldRequired();
    return std::nullopt;
}

std::optional<QString> notEmpty(const AppLocalizations& l, const QString& value)
{
    if (value.isEmpty())
        return l.fieldRequired();
    return std::nullopt;
}

std::optional<QString> passwordLength(const AppLocalizations& l, const QString& value)
{
    if (value.size() < minimumPasswordLength)
        return l.passwordTooShort();
    return std::nullopt;
}

std::optional<QString> sameAs(const AppLocalizations& l, const QString& first,
                              const QString& second)
{
    if (first != second)
        return l.passwordsDoNotMatch();
    return std::nullopt;
}

} // namespace pos::app
