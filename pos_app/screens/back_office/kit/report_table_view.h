// One report the server has computed, drawn as it came: a title, a subtitle, a row of summary
// figures and a table of typed columns. The view computes, sorts and asks for nothing.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>
#include <QWidget>

namespace pos::app {

// How a report writes one value: a money value that reads as money text, anything else as sent.
QString reportValueText(const ReportValue& value);

class ReportTableView : public QWidget {
    Q_OBJECT
public:
    // Its objectName is "report-" and the report's key.
    explicit ReportTableView(const Report& report, QWidget* parent = nullptr);
};

} // namespace pos::app
