// The server's product import job as the import screen shows it.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <utility>
#include <vector>

namespace pos::app {

struct ImportJob {
    QString id;
    QString status;
    QString imported = QStringLiteral("0");
    QString refused = QStringLiteral("0");
    // Each refused row's number and the server's reason, in the server's order.
    std::vector<std::pair<QString, QString>> errors;

    // "pending" and "processing": the server is still at it and the job is asked again.
    bool running() const;
};

class AppLocalizations;

// The job's status in the person's language; a status the server has newly added, as sent.
QString importStatusName(const AppLocalizations& l, const QString& status);

// The job in the "data" object of an upload's or a poll's answer, its values as plain text.
// A core::TypeError when "data" is no object, a running job has no "id", or "errors" is not a
// list of objects: the screen tells it like a failed poll.
ImportJob importJobOf(const Json& answer);

} // namespace pos::app
