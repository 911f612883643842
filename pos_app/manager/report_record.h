// A report the server has computed, read once into what the report view draws: its heading,
// summary figures, typed columns and styled rows.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

// How a column or figure writes its values. A type the server names otherwise is Text, so its
// values still show as sent.
enum class ReportValueType { Text, Money, Number, Date };

// One value of a report. `text` is the value's text form, empty for absent, null and "";
// `money` holds minor units (a fraction cut toward zero) when the type is Money and the value
// is a number a 64-bit integer holds, and is none otherwise, so a money value that does not
// read still shows as sent.
struct ReportValue {
    QString text;
    std::optional<std::int64_t> money;
};

struct ReportColumn {
    std::string key;
    ReportValueType type = ReportValueType::Text;
    QString label;
};

struct ReportFigure {
    std::string key; // what the figure is, whatever its label's language
    QString label;
    ReportValueType type = ReportValueType::Text;
    ReportValue value;
};

// Heading rows lie on a shaded line; any other style the server names is Emphasised (bold).
enum class ReportRowStyle { Plain, Heading, Emphasised };

struct ReportRow {
    ReportRowStyle style = ReportRowStyle::Plain;
    std::map<std::string, ReportValue> cells; // by column key; a missing key is an empty cell
};

struct Report {
    QString key;
    QString title;
    QString subtitle;
    std::vector<ReportFigure> summary;
    std::vector<ReportColumn> columns;
    std::vector<ReportRow> rows;

    // The value of `column` in row `row`; empty when either is absent.
    const ReportValue& cell(std::size_t row, const std::string& column) const;

    // The "data" object of a report answer. Lists and texts that are absent or null are empty,
    // and an entry of a list that is no object is left out; "data" that is no object, or a list
    // or "cells" of another kind, is a core::TypeError, so the load fails plainly.
    static Report fromJson(const nlohmann::ordered_json& data);
};

bool isNumeric(ReportValueType type);
// Money, number and date values read left to right in every language.
bool readsLeftToRight(ReportValueType type);

} // namespace pos::app
