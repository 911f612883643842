// Reading an import job, checked for its form.
#include "pos_app/screens/back_office/catalog/import_job.h"

#include "pos_app/l10n/app_localizations.h"

#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

// A key that is absent and one sent as null both give `missing`. Any other value goes through
// serverText.
QString textOr(const Json& job, const char* key, const QString& missing)
{
    const auto found = job.find(key);
    return found == job.end() || found->is_null() ? missing : serverText(*found);
}

// No "errors", or null, means an empty list, while another type that is not a list throws. Each
// error must be an object, but its row and its message may be absent and are then empty.
std::vector<std::pair<QString, QString>> errorsOf(const Json& job)
{
    const auto found = job.find("errors");
    if (found == job.end() || found->is_null())
        return {};
    if (!found->is_array())
        throw core::TypeError("an import job's \"errors\" is not a list");
    std::vector<std::pair<QString, QString>> errors;
    for (const Json& error : *found) {
        if (!error.is_object())
            throw core::TypeError("an import job's error is not an object");
        errors.emplace_back(textOr(error, "row", {}), textOr(error, "message", {}));
    }
    return errors;
}

} // namespace

// Only these two statuses count as running. An unknown or empty status counts as ended.
bool ImportJob::running() const
{
    return status == QLatin1String("pending") || status == QLatin1String("processing");
}

QString importStatusName(const AppLocalizations& l, const QString& status)
{
    const std::pair<const char*, QString> names[] = {
        {"pending", l.catImportPending()},
        {"processing", l.catImportProcessing()},
        {"completed", l.catImportCompleted()},
        {"failed", l.catImportFailed()},
    };
    for (const auto& [sent, name] : names)
        if (status == QLatin1String(sent))
            return name;
    // A status without a name here is shown as the server sent it.
    return status;
}

ImportJob importJobOf(const Json& answer)
{
    const bool hasData = answer.is_object() && answer.contains("data");
    // The order matters: at("data") is reached only when the key is known to exist, so a malformed
    // answer ends in this TypeError and not in the JSON library's own exception.
    if (!hasData || !answer.at("data").is_object())
        throw core::TypeError("an import answer's \"data\" is not an object");
    const Json& data = answer.at("data");
    ImportJob job;
    job.id = textOr(data, "id", {});
    job.status = textOr(data, "status", {});
    // The job's initial value is passed as the fallback, so a count the server leaves out keeps
    // the default set in ImportJob.
    job.imported = textOr(data, "imported_rows", job.imported);
    job.refused = textOr(data, "failed_rows", job.refused);
    job.errors = errorsOf(data);
    // A "processing" job without an id is refused, while a "completed" one without an id is
    // accepted. The check needs the status and the id, so it follows their reading.
    if (job.running() && job.id.isEmpty())
        throw core::TypeError("a running import job has no \"id\"");
    return job;
}

} // namespace pos::app
