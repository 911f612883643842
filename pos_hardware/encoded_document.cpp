// Checks and holds the bytes of a printer job.
#include "pos_hardware/encoded_document.h"

#include "pos_core/errors.h"

#include <algorithm>
#include <string>

namespace pos::hw {
namespace {

// Accepts the bytes of a printer job or throws, so an EncodedDocument that finished construction
// holds at least one byte. Both constructors report through refuse(), which quotes the offending
// values, for instance "[1, 300]".
std::string listText(std::span<const int> values)
{
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + std::to_string(values[i]);
    return text + "]";
}

[[noreturn]] void refuse(const char* message, std::string value)
{
    throw core::ArgumentError(message, "bytes", std::move(value));
}

constexpr auto emptyMessage = "An encoded document cannot be empty";

} // namespace

EncodedDocument::EncodedDocument(std::span<const int> values)
{
    if (values.empty())
        refuse(emptyMessage, listText(values));
    // The range is checked before the narrowing cast below, which would otherwise quietly turn 300
    // into 44.
    if (std::ranges::any_of(values, [](int v) { return v < 0 || v > 255; }))
        refuse("Every value must be a byte (0 to 255)", listText(values));
    m_bytes.reserve(static_cast<qsizetype>(values.size()));
    for (int v : values)
        m_bytes.append(static_cast<char>(v));
}

EncodedDocument::EncodedDocument(QByteArray bytes) : m_bytes(std::move(bytes))
{
    // The test reads the member because the parameter has already been moved from.
    if (m_bytes.isEmpty())
        refuse(emptyMessage, "[]");
}

} // namespace pos::hw
