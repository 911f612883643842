// What the catalogue screens read beside the products themselves.
#include "pos_app/manager/catalogue_records.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"
#include "pos_core/json.h"

namespace pos::app {
namespace {

// The value's text form; none when absent or null.
std::optional<std::string> textFormIfAny(const Json& object, const char* key)
{
    // An absent key reads as null here, so one test covers both cases.
    const Json& value = pulled::member(object, key);
    return value.is_null() ? std::nullopt : std::optional(textForm(value));
}

std::string textFormOr(const Json& object, const char* key, std::string missing)
{
    // The fallback stands in only for an absent or null value; an empty text the server sent stays
    // empty.
    return textFormIfAny(object, key).value_or(std::move(missing));
}

std::vector<std::pair<std::string, std::string>> importErrorsOf(const Json& job)
{
    std::vector<std::pair<std::string, std::string>> errors;
    if (pulled::member(job, "errors").is_null())
        return errors;
    for (const Json& error : pulled::list(job, "errors")) {
        if (!error.is_object())
            throw BadRow("an import job's error is not an object");
        // An error without a row or message is kept with an empty text in that place, so no
        // refusal drops out of the list.
        errors.emplace_back(textFormOr(error, "row", {}), textFormOr(error, "message", {}));
    }
    return errors;
}

} // namespace

PendingProduct PendingProduct::fromJson(const nlohmann::ordered_json& row)
{
    const auto& by = pulled::member(row, "submitted_by");
    // The person is read as an object only when not null, so null gives an empty name while a
    // plain text fails the row.
    return PendingProduct{
        pulled::text(row, "id"), server_object::textOrEmpty(row, "name"),
        by.is_null() ? std::string()
                     : server_object::textOrEmpty(pulled::object(row, "submitted_by"), "name")};
}

CatalogueEntry CatalogueEntry::fromJson(const nlohmann::ordered_json& row)
{
    // Both optional values are read for whichever list the row came from; a row without them just
    // has none.
    return CatalogueEntry{pulled::text(row, "id"), textFormOr(row, "name", {}),
                          textFormIfAny(row, "short_name"), textFormIfAny(row, "rate")};
}

bool ImportJob::running() const
{
    // Any other status, even an empty or unknown one, counts as ended, so polling stops on it.
    return status == "pending" || status == "processing";
}

ImportJob ImportJob::fromAnswer(const nlohmann::ordered_json& answer)
{
    const Json& data = server_object::dataObject(answer);
    ImportJob job;
    job.id = pulled::optionalText(data, "id").value_or(std::string());
    job.status = textFormOr(data, "status", {});
    // The field's own default is the fallback: without "imported_rows" the count stays "0", and a
    // sent 12 becomes "12".
    job.imported = textFormOr(data, "imported_rows", job.imported);
    job.refused = textFormOr(data, "failed_rows", job.refused);
    job.errors = importErrorsOf(data);
    // Checked after the status is read, since running() depends on it. Without an id the job could
    // not be asked for again.
    if (job.running() && job.id.empty())
        throw BadRow("a running import job has no \"id\"");
    return job;
}

} // namespace pos::app
