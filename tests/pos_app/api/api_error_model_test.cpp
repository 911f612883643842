#include "pos_app/api/api_exception.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace pos::app {
namespace {

std::string lowerCamel(std::string_view wire)
{
    std::string name;
    bool capital = false;
    for (const char c : wire) {
        if (c == '_') {
            capital = true;
            continue;
        }
        name += capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        capital = false;
    }
    return name;
}

TEST(ApiErrorCode, HoldsTheWholeVocabularyNamedAfterItsWireTexts)
{
    const auto codes = allApiErrorCodes();
    ASSERT_EQ(codes.size(), 127u);
    EXPECT_EQ(wireText(codes.front()), "account_sign_in_invalid");
    EXPECT_EQ(wireText(codes.back()), "error");
    std::set<std::string_view> wires;
    for (const auto code : codes) {
        SCOPED_TRACE(std::string(wireText(code)));
        EXPECT_TRUE(wires.insert(wireText(code)).second) << "wire text twice";
        EXPECT_EQ(codeName(code), lowerCamel(wireText(code)));
        EXPECT_EQ(apiErrorCodeFromWire(wireText(code)), code);
    }
}

TEST(ApiErrorCode, FromWireMatchesExactTextOnly)
{
    EXPECT_EQ(apiErrorCodeFromWire("device_revoked"), ApiErrorCode::deviceRevoked);
    for (const char* other :
         {"Device_Revoked", "DEVICE_REVOKED", "device_revoked ", "deviceRevoked", ""})
        EXPECT_EQ(apiErrorCodeFromWire(other), std::nullopt) << other;
    EXPECT_EQ(apiErrorCodeFromWire(std::nullopt), std::nullopt);
}

TEST(ApiErrorEnums, TextFormsNameTheValue)
{
    EXPECT_EQ(toString(ApiErrorCode::accountSignInInvalid), "ApiErrorCode.accountSignInInvalid");
    EXPECT_EQ(toString(ApiErrorCode::error), "ApiErrorCode.error");
    EXPECT_EQ(toString(ApiErrorKind::malformedResponse), "ApiErrorKind.malformedResponse");
    EXPECT_EQ(toString(ApiErrorKind::server), "ApiErrorKind.server");
}

TEST(ApiException, TextFormListsOnlyThePartsPresent)
{
    struct Case {
        ApiException error;
        const char* text;
    };
    const Case cases[] = {
        {ApiException(ApiErrorKind::notFound, "GET", "/rovalen/api/v1/device/activation", 404,
                      "not_found"),
         "ApiException(notFound: GET /rovalen/api/v1/device/activation, status 404, code "
         "not_found)"},
        {ApiException(ApiErrorKind::timeout, "POST", "/rovalen/api/v1/device/sync/push"),
         "ApiException(timeout: POST /rovalen/api/v1/device/sync/push)"},
        {ApiException(ApiErrorKind::server, "PUT", "/api/v1/x", 503),
         "ApiException(server: PUT /api/v1/x, status 503)"},
        {ApiException::fromRuleCode("payment_mismatch"),
         "ApiException(rejected: LOCAL , code payment_mismatch)"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.error.what(), c.text);
}

TEST(ApiException, LocalExceptionCarriesTheRuleCodeWithoutARequest)
{
    const auto local = ApiException::fromRuleCode("payment_mismatch");
    EXPECT_EQ(local.kind(), ApiErrorKind::rejected);
    EXPECT_EQ(local.method(), "LOCAL");
    EXPECT_EQ(local.path(), "");
    EXPECT_EQ(local.status(), std::nullopt);
    EXPECT_EQ(local.knownCode(), ApiErrorCode::paymentMismatch);
    EXPECT_TRUE(local.fieldErrors().empty());
}

TEST(ApiException, KnownCodeIsEmptyForMissingOrForeignCodes)
{
    EXPECT_EQ(ApiException(ApiErrorKind::conflict, "GET", "/p", 409).knownCode(), std::nullopt);
    EXPECT_EQ(ApiException(ApiErrorKind::conflict, "GET", "/p", 409, "held_sale_taken").knownCode(),
              std::nullopt);
    EXPECT_EQ(ApiException(ApiErrorKind::conflict, "GET", "/p", 409, "register_in_use").knownCode(),
              ApiErrorCode::registerInUse);
}

} // namespace
} // namespace pos::app
