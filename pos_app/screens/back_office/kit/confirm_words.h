// What a question's two buttons say.
#pragma once

#include <QString>

namespace pos::app {

// The step asked about ("Delete", "Cancel transfer") and leaving things as they are ("Keep",
// "Not yet"). Never "Confirm" and "Cancel": a question about cancelling would then offer
// "Cancel" for both answers, and a language that writes both with one verb could not tell them
// apart at all.
struct ConfirmWords {
    QString yes;
    QString no;
};

} // namespace pos::app
