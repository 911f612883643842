// Answers kept on a database connection until its file changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace pos::app {

class SqliteConnection;

// Where a connection stands with its file: the commits of other connections it has seen (PRAGMA
// data_version) and the rows it has changed itself. Between two equal stamps no row changed.
struct ConnectionStamp {
    std::int64_t othersCommits = -1;
    std::int64_t ownChanges = -1;

    bool operator==(const ConnectionStamp&) const = default;
};

ConnectionStamp stampOf(SqliteConnection& connection);

// The pointer kept on the connection under the name (none at first), and keeping one there, which
// the connection destroys with `destroy` when it closes or another is kept under the name.
void* keptOn(SqliteConnection& connection, const char* name);
void keepOn(SqliteConnection& connection, const char* name, void* kept, void (*destroy)(void*));

// Answers worked out from a connection's file, kept on that connection while no row of the file
// changes: any change, by it or another connection, drops them all, so none is ever stale.
template <class Answer>
class KeptAnswers {
public:
    static constexpr std::size_t keptAtMost = 256;

    // The answers kept on the connection under the name.
    static KeptAnswers& on(SqliteConnection& connection, const char* name)
    {
        if (void* kept = keptOn(connection, name))
            return *static_cast<KeptAnswers*>(kept);
        auto* made = new KeptAnswers;
        keepOn(connection, name, made, [](void* kept) { delete static_cast<KeptAnswers*>(kept); });
        return *made;
    }

    // The answer for the key, worked out by make() unless it was kept since the last change.
    template <class Make>
    Answer answer(SqliteConnection& connection, const std::string& key, Make make)
    {
        const ConnectionStamp now = stampOf(connection);
        if (now != m_stamp || m_answers.size() >= keptAtMost) {
            m_answers.clear();
            m_stamp = now;
        }
        if (const auto kept = m_answers.find(key); kept != m_answers.end())
            return kept->second;
        return m_answers.emplace(key, make()).first->second;
    }

private:
    ConnectionStamp m_stamp;
    std::map<std::string, Answer> m_answers;
};

} // namespace pos::app
