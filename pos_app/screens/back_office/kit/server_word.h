// A word the server sends as text (a status, a type, a reason) as the person reads it.
#pragma once

#include <QString>

#include <initializer_list>

namespace pos::app {

struct KnownWord {
    const char* sent;
    QString shown;
};

// The shown form of `sent` when it is one of `known`; otherwise `sent` itself, so a word the
// server has newly added still says something.
QString shownServerWord(const QString& sent, std::initializer_list<KnownWord> known);

} // namespace pos::app
