// Reading a report answer into its record.
#include "pos_app/manager/report_record.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_core/errors.h"
#include "pos_core/json_number.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

// Builds a Report from the server's answer in one pass: summary figures, then columns, then rows.
// Columns must come before rows, since each cell is read by the type of its column. An unknown
// type or style falls back to a default, but a list of the wrong kind throws. Afterwards cell()
// looks values up without failing, and the two type tests sort the value types for display.
ReportValueType typeOf(const Json& type)
{
    if (!type.is_string())
        return ReportValueType::Text;
    const auto& name = type.get_ref<const std::string&>();
    if (name == "money")
        return ReportValueType::Money;
    if (name == "number")
        return ReportValueType::Number;
    if (name == "date")
        return ReportValueType::Date;
    return ReportValueType::Text;
}

QString textOf(const Json& value)
{
    return value.is_null() ? QString() : QString::fromStdString(textForm(value));
}

// The text is kept beside the money, so a view can fall back on it. A money value of 1250.9 gives
// 1250 minor units; "n/a" gives no money but keeps its text.
ReportValue valueOf(const Json& value, ReportValueType type)
{
    ReportValue read{textOf(value), std::nullopt};
    if (type == ReportValueType::Money)
        read.money = core::truncatedInt(value);
    return read;
}

QString textIn(const Json& object, const char* key)
{
    return textOf(pulled::member(object, key));
}

// The objects of `object`'s list `key`, in order; absent or null is none.
std::vector<const Json*> objectsIn(const Json& object, const char* key)
{
    const Json& list = pulled::member(object, key);
    // The pointers lead into the JSON passed in, which must outlive them and stay unchanged while
    // they are used.
    std::vector<const Json*> objects;
    // Null is no array, so without this test an absent list would throw below.
    if (list.is_null())
        return objects;
    if (!list.is_array())
        throw core::TypeError(std::string("The report's \"") + key + "\" is not a list");
    for (const Json& entry : list)
        if (entry.is_object())
            objects.push_back(&entry);
    return objects;
}

// Only a missing or null style is plain; an empty text or a number is emphasised.
ReportRowStyle styleOf(const Json& style)
{
    if (style.is_null())
        return ReportRowStyle::Plain;
    if (style.is_string() && style.get_ref<const std::string&>() == "heading")
        return ReportRowStyle::Heading;
    return ReportRowStyle::Emphasised;
}

ReportRow rowOf(const Json& row, const std::vector<ReportColumn>& columns)
{
    const Json& cells = pulled::member(row, "cells");
    if (!cells.is_null() && !cells.is_object())
        throw core::TypeError("A report row's \"cells\" is not an object");
    ReportRow read{styleOf(pulled::member(row, "style")), {}};
    // Cells are looked up by column, so a cell whose key no column has is dropped.
    for (const ReportColumn& column : columns) {
        const Json& value = pulled::member(cells, column.key);
        // Nulls are not stored; cell() answers for them with its empty value.
        if (!value.is_null())
            read.cells[column.key] = valueOf(value, column.type);
    }
    return read;
}

} // namespace

bool isNumeric(ReportValueType type)
{
    return type == ReportValueType::Money || type == ReportValueType::Number;
}

bool readsLeftToRight(ReportValueType type)
{
    return isNumeric(type) || type == ReportValueType::Date;
}

const ReportValue& Report::cell(std::size_t row, const std::string& column) const
{
    // Static because a reference to it is returned, which must stay valid after the call.
    static const ReportValue empty;
    // The row must be checked before rows[row] below, which does not check its index.
    if (row >= rows.size())
        return empty;
    const auto found = rows[row].cells.find(column);
    return found == rows[row].cells.end() ? empty : found->second;
}

Report Report::fromJson(const nlohmann::ordered_json& data)
{
    if (!data.is_object())
        throw core::TypeError("The report is not an object");
    Report report{textIn(data, "key"), textIn(data, "title"), textIn(data, "subtitle"), {}, {}, {}};
    for (const Json* figure : objectsIn(data, "summary")) {
        // The type is read before the value because it decides whether the value is also read as
        // money.
        const ReportValueType type = typeOf(pulled::member(*figure, "type"));
        report.summary.push_back({textIn(*figure, "key").toStdString(), textIn(*figure, "label"),
                                  type, valueOf(pulled::member(*figure, "value"), type)});
    }
    for (const Json* column : objectsIn(data, "columns"))
        report.columns.push_back({textIn(*column, "key").toStdString(),
                                  typeOf(pulled::member(*column, "type")),
                                  textIn(*column, "label")});
    for (const Json* row : objectsIn(data, "rows"))
        report.rows.push_back(rowOf(*row, report.columns));
    return report;
}

} // namespace pos::app
