// How every write route of the fake business server reads its body: each field by the kind it
// must have. A body that is not a JSON object, or a field that is missing or of another kind,
// ends the handler with the 422 a server gives a form it refuses, naming the field; the server
// answers it, so no handler reads past a field the body lacks.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_http_server.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::test {

// Thrown by BodyFields; FakeBusinessServer answers it.
struct FieldRefused {
    std::string field;
    std::string message;

    // {"message": ..., "errors": {field: [message]}} under 422, as the server refuses a form.
    FakeAnswer answer() const;
};

class BodyFields {
public:
    // The request's body; an empty body holds no fields, a body that is not a JSON object is
    // refused at once.
    explicit BodyFields(const RecordedRequest& request);
    // One object inside a body, its fields named after `prefix` ("items.0.").
    BodyFields(const Json& object, std::string prefix);

    // The whole object, for a handler that keeps what it was sent.
    const Json& body() const { return m_body; }
    bool has(const char* key) const;

    // Required fields: present, not null, of their kind.
    std::string text(const char* key) const;
    // Required text that is not empty.
    std::string filledText(const char* key) const;
    std::int64_t integer(const char* key) const;
    bool flag(const char* key) const;
    const Json& array(const char* key) const;
    // Each element of a required array, read as an object.
    std::vector<BodyFields> objects(const char* key) const;

    // Optional fields: absent or null gives none, another kind is refused.
    std::optional<std::string> optionalText(const char* key) const;
    std::optional<std::int64_t> optionalInteger(const char* key) const;
    std::optional<bool> optionalFlag(const char* key) const;
    // The optional array's elements as objects; none when it is absent.
    std::vector<BodyFields> optionalObjects(const char* key) const;

    // Refuses `key` with `message`, as a handler's own rule does.
    [[noreturn]] void refuse(const char* key, const std::string& message) const;

private:
    const Json& required(const char* key, bool (Json::*kind)() const noexcept,
                         const char* what) const;
    const Json* optional(const char* key, bool (Json::*kind)() const noexcept,
                         const char* what) const;
    std::string name(const char* key) const { return m_prefix + key; }

    Json m_body;
    std::string m_prefix;
};

} // namespace pos::test
