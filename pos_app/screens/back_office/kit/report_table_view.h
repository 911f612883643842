// One report the server has computed, drawn as it came: a title, a subtitle, a row of summary
// figures and a table of typed columns. The view computes, sorts and asks for nothing.
#pragma once

#include "pos_core/json.h"

#include <QString>
#include <QWidget>

namespace pos::app {

// How a report writes one value of a column or summary type: "money" as money text of the
// value cut to whole minor units (a value that is no number, as its text form); any other type
// as the value's text form. Absent, null and "" are empty whatever the type.
QString reportValueText(const Json& value, const Json& type);
// "money" and "number" columns are aligned to the end; those and "date" read left to right.
bool isNumericColumn(const Json& type);
bool readsLeftToRight(const Json& type);

class ReportTableView : public QWidget {
    Q_OBJECT
public:
    // `report` is the "data" object of a report answer; its objectName is "report-" and the
    // report's "key". Lists that are absent or null are empty; an entry of them that is no
    // object is left out.
    explicit ReportTableView(const Json& report, QWidget* parent = nullptr);
};

} // namespace pos::app
