// Reading a write's body by the kind of each field.
#include "tests/support/body_fields.h"

namespace pos::test {
namespace {

// An empty body becomes an empty object, so a required field is then refused by its own name.
// Parsing without exceptions turns broken JSON into a value that is no object, and the same check
// refuses it as it does a list.
Json objectOf(const RecordedRequest& request)
{
    if (request.body.isEmpty())
        return Json::object();
    Json body = Json::parse(request.body.begin(), request.body.end(), nullptr, false);
    if (!body.is_object())
        throw FieldRefused{"body", "The body must be a JSON object."};
    return body;
}

} // namespace

FakeAnswer FieldRefused::answer() const
{
    return FakeAnswer::json(422, {{"message", message}, {"errors", {{field, {message}}}}});
}

BodyFields::BodyFields(const RecordedRequest& request) : m_body(objectOf(request))
{
}

BodyFields::BodyFields(const Json& object, std::string prefix)
    : m_body(object), m_prefix(std::move(prefix))
{
    // The prefix ends in a dot for joining with keys; without it the element itself is named,
    // "items.0." giving "items.0".
    if (!m_body.is_object())
        throw FieldRefused{m_prefix.empty() ? "body" : m_prefix.substr(0, m_prefix.size() - 1),
                           "This must be an object."};
}

bool BodyFields::has(const char* key) const
{
    const auto found = m_body.find(key);
    return found != m_body.end() && !found->is_null();
}

void BodyFields::refuse(const char* key, const std::string& message) const
{
    throw FieldRefused{name(key), message};
}

// The reference points into m_body, so it must not outlive this BodyFields.
const Json& BodyFields::required(const char* key, bool (Json::*kind)() const noexcept,
                                 const char* what) const
{
    const Json* found = optional(key, kind, what);
    if (!found)
        refuse(key, "The " + name(key) + " field is required.");
    return *found;
}

// Null is tested before the kind, so an explicit null counts as absent and is never refused as the
// wrong kind.
const Json* BodyFields::optional(const char* key, bool (Json::*kind)() const noexcept,
                                 const char* what) const
{
    const auto found = m_body.find(key);
    if (found == m_body.end() || found->is_null())
        return nullptr;
    if (!((*found).*kind)())
        refuse(key, "The " + name(key) + " field must be " + what + ".");
    return &*found;
}

std::string BodyFields::text(const char* key) const
{
    return required(key, &Json::is_string, "text").get<std::string>();
}

// Missing and empty text are refused with the same message; text of spaces only passes.
std::string BodyFields::filledText(const char* key) const
{
    std::string value = text(key);
    if (value.empty())
        refuse(key, "The " + name(key) + " field is required.");
    return value;
}

// The kind is that of the JSON value, without conversion: 3 passes, 3.0 and "3" are refused.
std::int64_t BodyFields::integer(const char* key) const
{
    return required(key, &Json::is_number_integer, "a whole number").get<std::int64_t>();
}

bool BodyFields::flag(const char* key) const
{
    return required(key, &Json::is_boolean, "true or false").get<bool>();
}

const Json& BodyFields::array(const char* key) const
{
    return required(key, &Json::is_array, "a list");
}

// The names grow with the nesting: the second element of "items" gets the prefix "items.1.", and a
// list "options" inside it "items.1.options.0.". Each element holds a copy of its object, and one
// that is not an object refuses the whole call.
std::vector<BodyFields> BodyFields::objects(const char* key) const
{
    std::vector<BodyFields> elements;
    const Json& list = array(key);
    for (std::size_t i = 0; i < list.size(); ++i)
        elements.emplace_back(list[i], name(key) + "." + std::to_string(i) + ".");
    return elements;
}

std::optional<std::string> BodyFields::optionalText(const char* key) const
{
    const Json* found = optional(key, &Json::is_string, "text");
    return found ? std::optional(found->get<std::string>()) : std::nullopt;
}

std::optional<std::int64_t> BodyFields::optionalInteger(const char* key) const
{
    const Json* found = optional(key, &Json::is_number_integer, "a whole number");
    return found ? std::optional(found->get<std::int64_t>()) : std::nullopt;
}

std::optional<bool> BodyFields::optionalFlag(const char* key) const
{
    const Json* found = optional(key, &Json::is_boolean, "true or false");
    return found ? std::optional(found->get<bool>()) : std::nullopt;
}

// Only absent or null gives an empty list; a value of another kind is still refused by objects().
std::vector<BodyFields> BodyFields::optionalObjects(const char* key) const
{
    return has(key) ? objects(key) : std::vector<BodyFields>();
}

} // namespace pos::test
