// A date a person picks rather than types: a read-only field with a calendar icon that opens the
// date picker, for the back-office forms and filters.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"

#include <QDate>
#include <QLineEdit>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace pos::app {

// The earliest and latest days the picker offers: 1 January 2000, and the day 366 days from now.
QDate earliestPickableDay();
QDate latestPickableDay();

// The picker's dialog, not yet shown, on `initial`; its months are stepped with
// "date-picker-previous" and "date-picker-next".
ResultDialog<QDate>* makeDatePicker(QWidget* owner, const QString& title, const QDate& initial);

// Opens on the date `value` reads as (ISO 8601); today when it is empty or does not read. The
// picker is "date-picker", its confirm button "date-picker-ok".
QCoro::Task<std::optional<QDate>> pickDate(QWidget* owner, QString title, QString value);

// Shows its value as isoDate text, left to right in every language. A press, Enter, Space or
// the icon opens the picker; a picked day becomes the value and goes to `onChange`.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    DateField(const QString& label, const QString& value,
              std::function<void(const QString&)> onChange = {}, QWidget* parent = nullptr);

    QString value() const { return text(); }
    void setValue(const QString& value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<> open();

    std::function<void(const QString&)> m_onChange;
    bool m_open = false;
};

} // namespace pos::app
