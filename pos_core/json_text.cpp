// Reading JSON text into a value, bounded in nesting and size, at a cost linear in the text.
#include "pos_core/json_text.h"

#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace pos::core {
namespace {

using Object = Json::object_t;

// Objects up to this size are searched for a repeated key pair by pair, without allocating.
constexpr std::size_t smallObject = 16;

bool hasRepeatedKey(const Object& object)
{
    if (object.size() <= smallObject) {
        for (auto later = object.begin(); later != object.end(); ++later)
            for (auto earlier = object.begin(); earlier != later; ++earlier)
                if (earlier->first == later->first)
                    return true;
        return false;
    }
    // Sorted rather than hashed: no text can make this slower than n log n.
    std::vector<std::string_view> keys;
    keys.reserve(object.size());
    for (const auto& entry : object)
        keys.emplace_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// A repeated key keeps its first place and takes its last value, as the library's own parser
// has always read it.
void mergeRepeatedKeys(Object& object)
{
    if (!hasRepeatedKey(object))
        return;
    Object merged;
    std::map<std::string_view, std::size_t> placeOf; // views into `object`, unchanged below
    for (auto& [key, value] : object) {
        const auto [place, added] = placeOf.try_emplace(key, merged.size());
        if (added)
            merged.emplace_back(key, std::move(value));
        else
            (merged.begin() + static_cast<std::ptrdiff_t>(place->second))->second =
                std::move(value);
    }
    object = std::move(merged);
}

// Builds the value while the library's parser reads the text. Members are appended without
// looking their keys up, which the library's own builder does for every key of an ordered
// object, at a cost that grows with the square of the keys; repeated keys are merged once the
// object is complete. Refuses to open a container beyond the depth bound.
class BoundedBuilder {
public:
    explicit BoundedBuilder(Json& root) : m_root(root) {}

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(Json::number_integer_t value) { return add(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return add(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return add(value); }
    bool string(Json::string_t& value) { return add(std::move(value)); }
    bool binary(Json::binary_t&) { return false; } // never part of JSON text
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool key(Json::string_t& key)
    {
        m_key = std::move(key);
        return true;
    }
    bool end_object()
    {
        mergeRepeatedKeys(m_open.back()->get_ref<Object&>());
        m_open.pop_back();
        return true;
    }
    bool end_array()
    {
        m_open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception& error)
    {
        m_error = error.what();
        return false;
    }

    const std::string& error() const { return m_error; }

private:
    bool add(Json value)
    {
        place(std::move(value));
        return true;
    }

    bool open(Json container)
    {
        if (m_open.size() == static_cast<std::size_t>(maxJsonDepth)) {
            m_error = "The JSON text nests deeper than " + std::to_string(maxJsonDepth) + " levels";
            return false;
        }
        m_open.push_back(place(std::move(container)));
        return true;
    }

    // Where the value now lives: the root, or the last member of the innermost open container,
    // which stays put until that container is closed.
    Json* place(Json value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json& parent = *m_open.back();
        if (parent.is_array()) {
            auto& array = parent.get_ref<Json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        auto& object = parent.get_ref<Object&>();
        object.emplace_back(std::move(m_key), std::move(value));
        return &object.back().second;
    }

    Json& m_root;
    std::vector<Json*> m_open;
    Json::string_t m_key;
    std::string m_error;
};

bool nestsWithin(const Json& value, int levels)
{
    if (!value.is_structured())
        return true;
    if (levels == 0)
        return false;
    return std::all_of(value.begin(), value.end(),
                       [levels](const Json& member) { return nestsWithin(member, levels - 1); });
}

} // namespace

Json parseJson(std::string_view text, std::size_t maxBytes)
{
    if (text.size() > maxBytes)
        throw JsonTextError("The JSON text is longer than " + std::to_string(maxBytes) + " bytes");
    // The library's reader takes a NUL byte for the end of the text and would accept what
    // stands before it; JSON has no place for one, not even inside a string.
    if (text.find('\0') != std::string_view::npos)
        throw JsonTextError("The JSON text holds a NUL byte");
    Json result;
    BoundedBuilder builder(result);
    if (!Json::sax_parse(text.begin(), text.end(), &builder))
        throw JsonTextError(builder.error());
    return result;
}

bool withinJsonDepth(const Json& value)
{
    return nestsWithin(value, maxJsonDepth);
}

} // namespace pos::core
