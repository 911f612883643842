// Answers kept on a database connection until a table they were worked out from changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pos::app {

class SqliteConnection;

// Where a connection stands with some tables of its file: the commits of other connections it
// has seen (PRAGMA data_version), and the rows it has written itself to those tables where the
// database counts its writes by table (TableWrites), else to any. Between two equal stamps no row
// of the tables changed.
struct ConnectionStamp {
    std::int64_t othersCommits = -1;
    std::int64_t ownChanges = -1;

    bool operator==(const ConnectionStamp&) const = default;
};

ConnectionStamp stampOf(SqliteConnection& connection, const std::vector<std::string_view>& tables);

// The pointer kept on the connection under the name (none at first), and keeping one there, which
// the connection destroys with `destroy` when it closes or another is kept under the name.
void* keptOn(SqliteConnection& connection, const char* name);
void keepOn(SqliteConnection& connection, const char* name, void* kept, void (*destroy)(void*));

// Answers worked out from some tables of a connection's file, kept on that connection while no
// row of those tables changes: a change of one of them through the connection, or any commit of
// another connection (which may have written to any table), drops them all, so none is ever
// stale. A sale, which writes no table the answers read, keeps them.
template <class Answer>
class KeptAnswers {
public:
    static constexpr std::size_t keptAtMost = 256;

    // The answers kept on the connection under the name, worked out from the tables read (the
    // same each time for a name).
    static KeptAnswers& on(SqliteConnection& connection, const char* name,
                           std::vector<std::string_view> read)
    {
        if (void* kept = keptOn(connection, name))
            return *static_cast<KeptAnswers*>(kept);
        auto* made = new KeptAnswers(std::move(read));
        keepOn(connection, name, made, [](void* kept) { delete static_cast<KeptAnswers*>(kept); });
        return *made;
    }

    // The answer for the key, worked out by make() unless it was kept since the last change.
    template <class Make>
    Answer answer(SqliteConnection& connection, const std::string& key, Make make)
    {
        const ConnectionStamp now = stampOf(connection, m_read);
        if (now != m_stamp || m_answers.size() >= keptAtMost) {
            m_answers.clear();
            m_stamp = now;
        }
        if (const auto kept = m_answers.find(key); kept != m_answers.end())
            return kept->second;
        return m_answers.emplace(key, make()).first->second;
    }

private:
    explicit KeptAnswers(std::vector<std::string_view> read) : m_read(std::move(read)) {}

    std::vector<std::string_view> m_read;
    ConnectionStamp m_stamp;
    std::map<std::string, Answer> m_answers;
};

} // namespace pos::app
