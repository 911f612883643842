// The one exception of a failed server call: its kind, status, code and field errors, which
// the screens turn into what a person is told.
#pragma once

#include "pos_app/api/api_error_code.h"

#include <exception>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pos::app {

// The class of a failed server call.
enum class ApiErrorKind {
    network,           // no connection, or it failed during the exchange
    timeout,           // no complete answer within the time limit
    malformedResponse, // a success status whose body is neither empty nor a JSON object
    unauthenticated,   // 401
    forbidden,         // 403
    notFound,          // 404
    conflict,          // 409
    rejected,          // 422, and every exception made locally from a rule code
    rateLimited,       // 429
    unexpectedStatus,  // any other failing status below 500 (JSON calls only)
    server, // 500 and above; for uploads and downloads every status without a kind of its own
};

// The value's name, such as "notFound".
std::string_view kindName(ApiErrorKind kind);

// "ApiErrorKind." followed by the value's name.
std::string toString(ApiErrorKind kind);

// Field name to that field's messages, from the "errors" object of an answer, in the order the
// server listed the fields: the first field it names is the one a person is told about.
class FieldErrors {
public:
    using Field = std::pair<std::string, std::vector<std::string>>;

    FieldErrors() = default;
    FieldErrors(std::initializer_list<Field> fields);

    // A field named again keeps its place and takes the later messages.
    void set(std::string field, std::vector<std::string> messages);
    bool contains(std::string_view field) const;

    bool empty() const { return m_fields.empty(); }
    std::size_t size() const { return m_fields.size(); }
    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }

    bool operator==(const FieldErrors&) const = default;

private:
    std::vector<Field> m_fields;
};

// The one failure of every server call. Immutable.
class ApiException : public std::exception {
public:
    ApiException(ApiErrorKind kind, std::string method, std::string path,
                 std::optional<int> status = std::nullopt,
                 std::optional<std::string> code = std::nullopt, FieldErrors fieldErrors = {});

    // A selling rule's code dressed as a server failure, so it gets the server's message.
    static ApiException fromRuleCode(std::string code);

    ApiErrorKind kind() const { return m_kind; }
    const std::string& method() const { return m_method; }
    const std::string& path() const { return m_path; }
    std::optional<int> status() const { return m_status; }
    const std::optional<std::string>& code() const { return m_code; }
    const FieldErrors& fieldErrors() const { return m_fieldErrors; }

    // The vocabulary value of `code`, or nothing when there is no code or it is not known.
    std::optional<ApiErrorCode> knownCode() const;

    // "ApiException(notFound: GET /api/v1/x, status 404, code not_found)".
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string describe() const;

    ApiErrorKind m_kind;
    std::string m_method;
    std::string m_path;
    std::optional<int> m_status;
    std::optional<std::string> m_code;
    FieldErrors m_fieldErrors;
    std::string m_text;
};

} // namespace pos::app
