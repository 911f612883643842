// What a quotation says: its customer, validity, lines and totals, with the place under the
// totals where a failed cancellation is told.
#pragma once

#include "pos_app/state/pos_state.h"
#include "pos_core/calendar_date.h"

#include <QWidget>

#include <optional>

namespace pos::app {

class AppLocalizations;
class ErrorText;

// The shown quantity of a quoted line: cut to three decimals with trailing zeros dropped; a dash
// when it does not read.
QString quotedQuantity(const QuotedLine& line);

// The present ones of product, variant and pack name, joined by " · ".
QString quotedLineTitle(const QuotedLine& line);

// The customer, validity and lines, which may scroll, and apart from them the totals with the
// error under them, which the form keeps in sight below the lines: however many lines a
// quotation has, the amount to pay and a refusal stay on screen.
class QuotationContent : public QWidget {
    Q_OBJECT
public:
    QuotationContent(const AppLocalizations& l, const QuotationView& quotation,
                     const core::CalendarDate& today, QWidget* parent = nullptr);

    // A child of the content until the form places it in its own layout.
    QWidget* totals() const { return m_totals; }
    void setError(const std::optional<QString>& text);

private:
    QWidget* m_totals;
    ErrorText* m_error;
};

} // namespace pos::app
