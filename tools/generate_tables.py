#!/usr/bin/env python3
"""Generates the table family (row, companion and table classes) of the till's database.

Usage: generate_tables.py <table_declarations.py> <output folder>
Writes <output folder>/pos_app/data/generated_tables.{h,cpp}; a file whose text is unchanged is
not rewritten, so an unchanged declaration does not rebuild its dependants.
"""

import os
import sys

from generated_file import write_if_changed

CPP_TYPES = {"text": "std::string", "integer": "std::int64_t", "boolean": "bool",
             "datetime": "DateTime"}
COLUMN_TYPES = {"text": "ColumnType::text", "integer": "ColumnType::integer",
                "boolean": "ColumnType::boolean", "datetime": "ColumnType::dateTime"}


def camel(name, upper_first=False):
    parts = name.split("_")
    text = parts[0] + "".join(p.capitalize() for p in parts[1:])
    return text[0].upper() + text[1:] if upper_first else text


class Column:
    def __init__(self, kind, sql_name, null=False, default=None, unique=False, references=None,
                 auto=False):
        self.kind = kind
        self.sql = sql_name
        self.field = camel(sql_name)
        self.null = null
        self.default = default
        self.auto = auto
        if auto:
            self.constraint = "PRIMARY KEY AUTOINCREMENT"
        elif unique:
            self.constraint = "UNIQUE"
        elif references:
            self.constraint = "REFERENCES %s (id)" % references
        elif kind == "boolean":
            self.constraint = 'CHECK ("%s" IN (0, 1))' % sql_name
        else:
            self.constraint = ""

    @property
    def base_type(self):
        return CPP_TYPES[self.kind]

    @property
    def cpp_type(self):
        return "std::optional<%s>" % self.base_type if self.null else self.base_type

    @property
    def required(self):
        return not self.null and self.default is None and not self.auto


class Table:
    def __init__(self, name, row, columns, key=("id",), insert=False):
        self.name = name
        self.row = row
        self.columns = columns
        self.key = list(key)
        self.insert = insert
        self.accessor = camel(name)
        self.table_class = camel(name, True) + "Table"
        self.companion = camel(name, True) + "Companion"
        self.has_rowid = not any(c.auto for c in columns)
        for k in self.key:
            assert any(c.sql == k for c in columns), (name, k)


def load(path):
    tables = []

    def column_maker(kind):
        return lambda sql_name, **options: Column(kind, sql_name, **options)

    scope = {kind: column_maker(kind) for kind in CPP_TYPES}
    scope["table"] = lambda name, **options: tables.append(Table(name, **options))
    with open(path, encoding="utf-8") as source:
        exec(compile(source.read(), path, "exec"), scope)
    return tables


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def row_declaration(t):
    params = ", ".join("%s %s" % (c.cpp_type, c.field) for c in t.columns)
    getters = "\n".join("    const %s& %s() const { return m_%s; }" % (c.cpp_type, c.field, c.field)
                        for c in t.columns)
    members = "\n".join("    %s m_%s;" % (c.cpp_type, c.field) for c in t.columns)
    return f"""
// A row of {t.name}.
class {t.row} {{
public:
    {t.row}({params});

{getters}

    nlohmann::ordered_json toJson() const;
    std::string toString() const;
    std::size_t hash() const;
    bool operator==(const {t.row}&) const = default;

private:
{members}
}};
"""


def insert_parameters(t):
    required = [c for c in t.columns if c.required]
    optional = [c for c in t.columns if not c.required and not c.auto]
    return (["%s %s" % (c.cpp_type, c.field) for c in required] +
            ["Value<%s> %s = {}" % (c.cpp_type, c.field) for c in optional]), required + optional


def companion_declaration(t):
    fields = "\n".join("    Value<%s> %s{};" % (c.cpp_type, c.field) for c in t.columns)
    if t.has_rowid:
        fields += "\n    Value<std::int64_t> rowid{};  // never set by the application"
    insert = ""
    if t.insert:
        params, _ = insert_parameters(t)
        insert = ("\n    // The required values are parameters; the others are absent unless given.\n"
                  "    static %s insert(%s);\n" % (t.companion, ", ".join(params)))
    return f"""
// Present-or-absent values for an insert or update of {t.name}.
struct {t.companion} {{
{fields}
{insert}
    ColumnValues toColumns() const;
    std::string toString() const;
    bool operator==(const {t.companion}&) const = default;
}};
"""


def table_declaration(t):
    refs = "\n".join("    ColumnRef<%s> %s() const { return ref<%s>(%d); }"
                     % (c.base_type, c.field, c.base_type, i) for i, c in enumerate(t.columns))
    return f"""
class {t.table_class} : public TableBase {{
public:
    using Row = {t.row};
    using Companion = {t.companion};

    static const TableInfo& tableInfo();
    explicit {t.table_class}(AppDatabase* database = nullptr,
                             std::optional<std::string> alias = std::nullopt)
        : TableBase(tableInfo(), database, std::move(alias))
    {{
    }}

    {t.table_class} createAlias(std::string alias) const {{ return {t.table_class}(database(), std::move(alias)); }}
    Row map(const ResultRow& row, std::string_view prefix = {{}}) const;
    void validateIntegrity(const Companion& companion, bool isInsert) const
    {{
        pos::app::validateIntegrity(info(), companion.toColumns(), isInsert);
    }}

{refs}
}};
"""


def header(tables):
    parts = ["""// Generated by tools/generate_tables.py from pos_app/data/table_declarations.py; do not edit.
#pragma once

#include "pos_app/data/present_value.h"
#include "pos_app/data/table_base.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {
"""]
    for t in tables:
        parts += [row_declaration(t), companion_declaration(t), table_declaration(t)]
    accessors = "\n".join("    const %s& %s() const { return m_%s; }" % (t.table_class, t.accessor, t.accessor)
                          for t in tables)
    members = "\n".join("    %s m_%s;" % (t.table_class, t.accessor) for t in tables)
    parts.append(f"""
// One table-class instance per table, for the life of the database.
class GeneratedDatabase {{
public:
    explicit GeneratedDatabase(AppDatabase* database);

    // Every table, in the order the create step makes them.
    static const std::vector<const TableInfo*>& allTables();

{accessors}

private:
{members}
}};

}} // namespace pos::app
""")
    for t in tables:
        parts.append("""
template <>
struct std::hash<pos::app::%s> {
    std::size_t operator()(const pos::app::%s& row) const { return row.hash(); }
};
""" % (t.row, t.row))
    return "".join(parts)


def table_info_definition(t):
    def column(c):
        default = "std::string(%s)" % cpp_string(c.default) if c.default is not None else "std::nullopt"
        return ("        Column{%s, %s, %s, %s, %s, %s, %s}," %
                (cpp_string(c.sql), cpp_string(c.field), COLUMN_TYPES[c.kind],
                 "true" if c.null else "false", default, cpp_string(c.constraint),
                 "true" if c.auto else "false"))
    columns = "\n".join(column(c) for c in t.columns)
    key = ", ".join(cpp_string(k) for k in t.key)
    return f"""
const TableInfo& {t.table_class}::tableInfo()
{{
    static const TableInfo info{{{cpp_string(t.name)}, {{
{columns}
    }}, {{{key}}}}};
    return info;
}}
"""


def row_definitions(t):
    params = ", ".join("%s %s" % (c.cpp_type, c.field) for c in t.columns)
    inits = ", ".join("m_%s(std::move(%s))" % (c.field, c.field) for c in t.columns)
    json = "\n".join("    json[%s] = jsonValue(m_%s);" % (cpp_string(c.field), c.field) for c in t.columns)
    text = " + \", \" +\n           ".join("fieldText(%s, m_%s)" % (cpp_string(c.field), c.field)
                                           for c in t.columns)
    hashes = "\n".join("    hashCombine(seed, m_%s);" % c.field for c in t.columns)
    reads = ",\n        ".join("readColumn<%s>(row, tableInfo(), columns[%d], prefix)" % (c.cpp_type, i)
                               for i, c in enumerate(t.columns))
    return f"""
{t.row}::{t.row}({params})
    : {inits}
{{
}}

nlohmann::ordered_json {t.row}::toJson() const
{{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
{json}
    return json;
}}

std::string {t.row}::toString() const
{{
    return std::string("{t.row}(") + {text} + ")";
}}

std::size_t {t.row}::hash() const
{{
    std::size_t seed = 0;
{hashes}
    return seed;
}}

{t.row} {t.table_class}::map(const ResultRow& row, std::string_view prefix) const
{{
    const auto& columns = tableInfo().columns;
    return {t.row}(
        {reads});
}}
"""


def companion_definitions(t):
    puts = "\n".join("    putPresent(columns, %s, %s);" % (cpp_string(c.sql), c.field) for c in t.columns)
    names = [(c.field, c.field) for c in t.columns]
    if t.has_rowid:
        puts += "\n    putPresent(columns, \"rowid\", rowid);"
        names.append(("rowid", "rowid"))
    text = " + \", \" +\n           ".join('"%s: " + %s.toString()' % (n, f) for n, f in names)
    out = f"""
ColumnValues {t.companion}::toColumns() const
{{
    ColumnValues columns;
{puts}
    return columns;
}}

std::string {t.companion}::toString() const
{{
    return std::string("{t.companion}(") + {text} + ")";
}}
"""
    if t.insert:
        params, given = insert_parameters(t)
        params = [p.replace(" = {}", "") for p in params]
        sets = "\n".join("    companion.%s = std::move(%s);" % (c.field, c.field) for c in given)
        out += f"""
{t.companion} {t.companion}::insert({", ".join(params)})
{{
    {t.companion} companion;
{sets}
    return companion;
}}
"""
    return out


def source(tables):
    parts = ["""// Generated by tools/generate_tables.py from pos_app/data/table_declarations.py; do not edit.
#include "pos_app/data/generated_tables.h"

#include <nlohmann/json.hpp>

namespace pos::app {

namespace {

template <class T>
nlohmann::ordered_json jsonValue(const T& value)
{
    return value;
}
nlohmann::ordered_json jsonValue(DateTime value)
{
    return value.time_since_epoch().count();  // milliseconds since the epoch
}
template <class T>
nlohmann::ordered_json jsonValue(const std::optional<T>& value)
{
    return value ? jsonValue(*value) : nlohmann::ordered_json();
}

template <class T>
void putPresent(ColumnValues& columns, const char* sqlName, const Value<T>& value)
{
    if (value.present())
        columns.emplace_back(sqlName, toSql(value.value()));
}

} // namespace
"""]
    for t in tables:
        parts += [table_info_definition(t), row_definitions(t), companion_definitions(t)]
    inits = ",\n      ".join("m_%s(database)" % t.accessor for t in tables)
    infos = ",\n        ".join("&%s::tableInfo()" % t.table_class for t in tables)
    parts.append(f"""
GeneratedDatabase::GeneratedDatabase(AppDatabase* database)
    : {inits}
{{
}}

const std::vector<const TableInfo*>& GeneratedDatabase::allTables()
{{
    static const std::vector<const TableInfo*> tables{{
        {infos}}};
    return tables;
}}

}} // namespace pos::app
""")
    return "".join(parts)


def main():
    declarations, out_dir = sys.argv[1], sys.argv[2]
    tables = load(declarations)
    target = os.path.join(out_dir, "pos_app", "data")
    os.makedirs(target, exist_ok=True)
    write_if_changed(os.path.join(target, "generated_tables.h"), header(tables))
    write_if_changed(os.path.join(target, "generated_tables.cpp"), source(tables))


if __name__ == "__main__":
    main()
