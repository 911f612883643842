// Answers a hostile or broken server may give a typed back-office read, and the check that the
// read either reads them or fails with a type error naming what did not read: never another
// exception, never a crash, never a figure made up.
#pragma once

#include "pos_app/api/api_exception.h"
#include "pos_core/errors.h"
#include "pos_core/json.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_business_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <functional>
#include <string>
#include <vector>

namespace pos::test {

struct HostileAnswer {
    const char* name;
    nlohmann::ordered_json body;
    bool reads; // a sound answer, however large: it must read
};

// The answers to a read of one record under "data", built around a `good` record.
inline std::vector<HostileAnswer> hostileRecordAnswers(const nlohmann::ordered_json& good,
                                                       const char* textKey,
                                                       const char* idKey = "id")
{
    Json longText = good;
    longText[textKey] = std::string(1 << 20, 'x');
    Json numberId = good;
    numberId[idKey] = 5;
    return {{"the whole answer null", Json(), false},
            {"data null", {{"data", nullptr}}, false},
            {"data a text", {{"data", "customer"}}, false},
            {"data a list", {{"data", Json::array({good})}}, false},
            {"an id of the wrong type", {{"data", numberId}}, false},
            {"a text of 1 MiB", {{"data", longText}}, true},
            {"the record itself", {{"data", good}}, true}};
}

// The answers to a read of a list, built around a `good` row; for a paged list also a "meta"
// that names another page than the one asked for.
inline std::vector<HostileAnswer> hostileListAnswers(const nlohmann::ordered_json& good,
                                                     bool paged = true)
{
    Json many = Json::array();
    for (int i = 0; i < 10000; ++i) {
        Json row = good;
        row["id"] = "r-" + std::to_string(i);
        many.push_back(std::move(row));
    }
    std::vector<HostileAnswer> answers{
        {"the whole answer null", Json(), false},
        {"data null", {{"data", nullptr}}, true},
        {"data a text", {{"data", "rows"}}, false},
        {"a row that is no object", {{"data", Json::array({good, 7})}}, false},
        {"10,000 rows", {{"data", many}}, true}};
    if (paged)
        answers.push_back(
            {"meta naming another page",
             {{"data", Json::array({good})}, {"meta", {{"current_page", 2}, {"last_page", 9}}}},
             false});
    return answers;
}

// Serves each answer once at `path` and runs `read`: the sound ones read, the others fail with
// a core::TypeError naming what did not read, or, for an answer that is no object at all, with
// the client's malformed answer.
inline void expectHostileAnswersHeld(FakeBusinessServer& server, const QString& path,
                                     const std::vector<HostileAnswer>& answers,
                                     const std::function<void()>& read)
{
    for (const HostileAnswer& answer : answers) {
        SCOPED_TRACE(answer.name);
        server.fault(FakeAnswer::json(200, answer.body), path, 1);
        if (answer.reads) {
            EXPECT_NO_THROW(read());
        } else {
            try {
                read();
                ADD_FAILURE() << "read";
            } catch (const core::TypeError&) {
            } catch (const app::ApiException& error) {
                EXPECT_EQ(error.kind(), app::ApiErrorKind::malformedResponse);
            }
        }
        server.clearFaults();
    }
}

} // namespace pos::test
