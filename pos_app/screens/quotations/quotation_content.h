// What a quotation says: its customer, validity, lines and totals, with the place under the
// totals where a failed cancellation is told.
#pragma once

#include "pos_app/state/pos_state.h"
#include "pos_core/calendar_date.h"

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

#include <optional>

namespace pos::app {

class AppLocalizations;
class ErrorText;

// The shown quantity of a quoted line, stored as decimal text or as a JSON number: cut to three
// decimals with trailing zeros dropped; what reads as no number is shown as it stands.
QString quotedQuantity(const nlohmann::ordered_json& quantity);

// The present ones of product, variant and pack name, joined by " · ".
QString quotedLineTitle(const nlohmann::ordered_json& line);

class QuotationContent : public QWidget {
    Q_OBJECT
public:
    QuotationContent(const AppLocalizations& l, const QuotationView& quotation,
                     const core::CalendarDate& today, QWidget* parent = nullptr);

    void setError(const std::optional<QString>& text);

private:
    ErrorText* m_error;
};

} // namespace pos::app
