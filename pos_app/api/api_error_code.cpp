// The error codes' wire texts, looked up by code from the list and by text from a map built once.
#include "pos_app/api/api_error_code.h"

#include <array>
#include <unordered_map>

namespace pos::app {
namespace {

struct CodeEntry {
    ApiErrorCode code;
    std::string_view name;
    std::string_view wire;
};

constexpr std::array codeTable{
#define POS_API_ERROR_CODE_ENTRY(name, wire) CodeEntry{ApiErrorCode::name, #name, wire},
    POS_API_ERROR_CODES(POS_API_ERROR_CODE_ENTRY)
#undef POS_API_ERROR_CODE_ENTRY
};

constexpr std::array allCodes = [] {
    std::array<ApiErrorCode, codeTable.size()> codes{};
    for (std::size_t i = 0; i < codeTable.size(); ++i)
        codes[i] = codeTable[i].code;
    return codes;
}();

const CodeEntry& entryOf(ApiErrorCode code)
{
    return codeTable[static_cast<std::size_t>(code)];
}

// Built once, on first lookup, and kept for the life of the program.
const std::unordered_map<std::string_view, ApiErrorCode>& codesByWire()
{
    static const auto byWire = [] {
        std::unordered_map<std::string_view, ApiErrorCode> map;
        for (const auto& entry : codeTable)
            map.emplace(entry.wire, entry.code);
        return map;
    }();
    return byWire;
}

} // namespace

std::span<const ApiErrorCode> allApiErrorCodes()
{
    return allCodes;
}

std::string_view wireText(ApiErrorCode code)
{
    return entryOf(code).wire;
}

std::string_view codeName(ApiErrorCode code)
{
    return entryOf(code).name;
}

std::string toString(ApiErrorCode code)
{
    return "ApiErrorCode." + std::string(codeName(code));
}

std::optional<ApiErrorCode> apiErrorCodeFromWire(std::optional<std::string_view> wire)
{
    if (!wire)
        return std::nullopt;
    const auto& byWire = codesByWire();
    const auto found = byWire.find(*wire);
    if (found == byWire.end())
        return std::nullopt;
    return found->second;
}

} // namespace pos::app
