// Strict readers for the keys of back-office records that the device readers do not cover.
#include "pos_app/manager/server_object.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_core/json_member.h"

namespace pos::app::server_object {
namespace {

// Being `[[noreturn]]`, it lets `integer` carry on after a call as if the check had passed.
[[noreturn]] void refuse(std::string_view key, std::string_view why)
{
    throw BadRow("\"" + std::string(key) + "\" " + std::string(why));
}

} // namespace

std::int64_t integer(const Json& object, std::string_view key)
{
    const Json& value = pulled::member(object, key);
    // nlohmann keeps a parsed non-negative integer as unsigned, so this case comes first.
    // 9223372036854775808, one past the signed maximum, is refused here instead of turning
    // negative in the cast.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            refuse(key, "is beyond 64 bits");
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    // What is left is a negative integer or no integer. 2.0 is refused although it is whole, and
    // so is a number too large for 64 unsigned bits, which the parser keeps as floating point.
    if (!value.is_number_integer())
        refuse(key, "is not an integer");
    return value.get<std::int64_t>();
}

std::optional<std::int64_t> optionalInteger(const Json& object, std::string_view key)
{
    // Only an absent or null value gives none; a wrong type still throws in `integer`.
    if (pulled::member(object, key).is_null())
        return std::nullopt;
    return integer(object, key);
}

std::optional<QDateTime> optionalDateTime(const Json& object, std::string_view key)
{
    const Json& value = pulled::member(object, key);
    if (value.is_null())
        return std::nullopt;
    const QDateTime time =
        QDateTime::fromString(QString::fromStdString(textForm(value)), Qt::ISODateWithMs);
    // A text that is no date is treated like an absent one, so a bad time does not fail the record
    // as a bad number does.
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::vector<std::string> textList(const Json& object, std::string_view key)
{
    const Json& value = pulled::member(object, key);
    if (value.is_null())
        return {};
    std::vector<std::string> texts;
    // Numbers and texts may be mixed: [12, "a"] becomes "12" and "a".
    for (const Json& entry : pulled::list(object, key))
        texts.push_back(textForm(entry));
    return texts;
}

const Json& dataObject(const Json& answer)
{
    // The result is a part of `answer`, so it must not outlive it.
    return pulled::object(answer, "data");
}

std::optional<std::string> textIfAny(const Json& object, std::string_view key)
{
    return core::textMember(object, key);
}

std::string textOrEmpty(const Json& object, std::string_view key)
{
    return pulled::optionalText(object, key).value_or("");
}

std::int64_t minorUnitsOrZero(const Json& object, std::string_view key)
{
    // The fallback covers absence only: a BadRow from the reader passes through and does not
    // become 0.
    return pulled::optionalWholeNumber(object, key).value_or(0);
}

std::string textFormOrEmpty(const Json& object, std::string_view key)
{
    return optionalTextForm(object, key).value_or(std::string());
}

std::optional<std::string> optionalTextForm(const Json& object, std::string_view key)
{
    const Json& value = pulled::member(object, key);
    return value.is_null() ? std::nullopt : std::optional(textForm(value));
}

core::Decimal decimal(const Json& object, std::string_view key)
{
    return core::Decimal::parse(textForm(pulled::member(object, key)));
}

std::optional<core::Decimal> optionalQuantity(const Json& object, std::string_view key)
{
    const Json& value = pulled::member(object, key);
    if (value.is_null())
        return std::nullopt;
    // Only numbers and texts are tried: 2.5 and "2.5" give the same decimal, while "two" fails the
    // parse and, like true or a list, reaches the throw below.
    if (value.is_number() || value.is_string())
        if (auto read = core::Decimal::tryParse(textForm(value)))
            return read;
    throw BadRow("\"" + std::string(key) + "\" is not a quantity");
}

core::Decimal quantityOrZero(const Json& object, std::string_view key)
{
    return optionalQuantity(object, key).value_or(core::Decimal::zero);
}

bool trueUnlessFalse(const Json& object, std::string_view key)
{
    const Json& value = pulled::member(object, key);
    // Only the JSON boolean counts, so 0 and the text "false" are both true.
    return !(value.is_boolean() && !value.get<bool>());
}

} // namespace pos::app::server_object
