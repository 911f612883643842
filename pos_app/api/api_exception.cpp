// The failed call's kind names, its field errors and the text the log gets of it.
#include "pos_app/api/api_exception.h"

#include <array>

namespace pos::app {
namespace {

constexpr std::array<std::string_view, 11> kindNames{
    "network",  "timeout",  "malformedResponse", "unauthenticated",  "forbidden", "notFound",
    "conflict", "rejected", "rateLimited",       "unexpectedStatus", "server",
};

} // namespace

std::string_view kindName(ApiErrorKind kind)
{
    return kindNames.at(static_cast<std::size_t>(kind));
}

std::string toString(ApiErrorKind kind)
{
    return "ApiErrorKind." + std::string(kindName(kind));
}

FieldErrors::FieldErrors(std::initializer_list<Field> fields)
{
    for (const auto& [field, messages] : fields)
        set(field, messages);
}

void FieldErrors::set(std::string field, std::vector<std::string> messages)
{
    for (auto& [name, known] : m_fields) {
        if (name == field) {
            known = std::move(messages);
            return;
        }
    }
    m_fields.emplace_back(std::move(field), std::move(messages));
}

bool FieldErrors::contains(std::string_view field) const
{
    for (const auto& entry : m_fields) {
        if (entry.first == field)
            return true;
    }
    return false;
}

ApiException::ApiException(ApiErrorKind kind, std::string method, std::string path,
                           std::optional<int> status, std::optional<std::string> code,
                           FieldErrors fieldErrors)
    : m_kind(kind), m_method(std::move(method)), m_path(std::move(path)), m_status(status),
      m_code(std::move(code)), m_fieldErrors(std::move(fieldErrors)), m_text(describe())
{
}

ApiException ApiException::fromRuleCode(std::string code)
{
    return ApiException(ApiErrorKind::rejected, "LOCAL", {}, std::nullopt, std::move(code));
}

std::optional<ApiErrorCode> ApiException::knownCode() const
{
    return apiErrorCodeFromWire(m_code);
}

std::string ApiException::describe() const
{
    std::string text =
        "ApiException(" + std::string(kindName(m_kind)) + ": " + m_method + " " + m_path;
    if (m_status)
        text += ", status " + std::to_string(*m_status);
    if (m_code)
        text += ", code " + *m_code;
    return text + ")";
}

} // namespace pos::app
