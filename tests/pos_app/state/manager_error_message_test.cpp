// The texts and kinds of failed back-office calls.
#include "pos_app/api/api_error_messages.h"
#include "pos_app/api/api_exception.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_core/errors.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace pos::test {
namespace {

using app::ApiErrorKind;
using app::ApiException;
using app::FieldErrors;
using app::ManagerFailure;

// Builds failed back-office calls as exception pointers and checks the text and the panel chosen
// for them. `managerErrorMessage` and `managerFailureOf` look at the same exception independently,
// one for the words and one for the kind. `accountingError` is the variant for writes: it prefers
// a message the server gave for a field and otherwise falls back to the text `managerErrorMessage`
// gives.
std::exception_ptr failure(ApiErrorKind kind, std::optional<int> status = std::nullopt,
                           std::optional<std::string> code = std::nullopt, FieldErrors fields = {})
{
    return std::make_exception_ptr(
        ApiException(kind, "POST", "/api/v1/x", status, std::move(code), std::move(fields)));
}

class ManagerErrorMessage : public ::testing::Test {
protected:
    app::AppLocalizations l = app::lookupAppLocalizations(QLocale(QStringLiteral("en")));
};

// Here the kind can outrank the code: a 403 with `account_suspended` still reads as forbidden. An
// expired sign-in has a text of its own but no panel of its own, so its kind is `other`.
TEST_F(ManagerErrorMessage, EachKindOfFailureHasItsTextAndItsPanel)
{
    // Kept as an object because it is used twice, once wrapped as the error and once to work out
    // the expected text.
    const ApiException conflict(ApiErrorKind::conflict, "POST", "/x", 409, "already_voided");
    const struct {
        const char* name;
        std::exception_ptr error;
        QString text;
        ManagerFailure kind;
    } cases[] = {
        {"network", failure(ApiErrorKind::network), l.managerOffline(), ManagerFailure::offline},
        {"timeout", failure(ApiErrorKind::timeout), l.managerOffline(), ManagerFailure::offline},
        {"403", failure(ApiErrorKind::forbidden, 403, "account_suspended"), l.managerForbidden(),
         ManagerFailure::forbidden},
        {"401", failure(ApiErrorKind::unauthenticated, 401), l.managerExpired(),
         ManagerFailure::other},
        {"409", std::make_exception_ptr(conflict), app::apiErrorMessage(l, conflict),
         ManagerFailure::other},
        {"no address", std::make_exception_ptr(core::StateError("not registered")),
         l.unexpectedError(), ManagerFailure::other},
        {"bad row", std::make_exception_ptr(core::TypeError("data is not a list")),
         l.unexpectedError(), ManagerFailure::other},
        {"none", nullptr, l.unexpectedError(), ManagerFailure::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::managerErrorMessage(l, c.error), c.text);
        EXPECT_EQ(app::managerFailureOf(c.error), c.kind);
    }
}

TEST_F(ManagerErrorMessage, AWriteTellsTheFirstMessageOfTheFirstFieldTheServerNamed)
{
    const auto rejected = [](FieldErrors fields) {
        return failure(ApiErrorKind::rejected, 422, "validation_failed", std::move(fields));
    };
    // The text the same rejection gets when no field has a message.
    const QString byCode = app::managerErrorMessage(l, rejected({}));
    // Empty lists are skipped: with `name` empty, `price` supplies "Too low." and its second
    // message is not used. The fields must keep the server's order; sorted by name, `alpha` would
    // come before `zeta` and the second case would fail.
    const struct {
        const char* name;
        std::exception_ptr error;
        QString text;
    } cases[] = {
        {"empty first list", rejected({{"name", {}}, {"price", {"Too low.", "Not whole."}}}),
         QStringLiteral("Too low.")},
        {"server's order", rejected({{"zeta", {"Zeta first."}}, {"alpha", {"Alpha second."}}}),
         QStringLiteral("Zeta first.")},
        {"only empty lists", rejected({{"name", {}}, {"price", {}}}), byCode},
        {"no fields", rejected({}), byCode},
        {"offline", failure(ApiErrorKind::network), l.managerOffline()},
        {"no server failure", std::make_exception_ptr(core::TypeError("not an object")),
         l.unexpectedError()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::accountingError(l, c.error), c.text);
    }
    // Without this, the fallback cases would also pass if the code were unknown and `byCode` were
    // just the general text.
    EXPECT_NE(byCode, l.unexpectedError()) << "a known code reads as its own message";
}

} // namespace
} // namespace pos::test
