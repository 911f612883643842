// The body of the forms that buy goods or send them back: a supplier, a place, a note and the
// product lines, with the key that makes one save count once however often it is sent.
#pragma once

#include "pos_app/screens/back_office/purchasing/buying_choices.h"
#include "pos_app/screens/back_office/purchasing/cost_lines_editor.h"
#include "pos_app/state/back_office_clients.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class ChoiceBox;
class FormField;

struct BuyingFormShape {
    QString supplierKey;
    QString placeKey;
    QString placeLabel;
    QString noteKey;
    QString noteLabel;
    std::optional<QString> supplierId; // chosen at first
};

class BuyingForm : public QWidget {
    Q_OBJECT
public:
    // `onChange` runs after every change of the form.
    BuyingForm(Providers& providers, const BuyingChoices& choices, const BuyingFormShape& shape,
               std::function<void()> onChange, QWidget* parent = nullptr);

    std::optional<QString> supplierId() const;
    std::optional<QString> placeId() const;
    QString note() const; // trimmed
    CostLinesEditor* lines() const { return m_lines; }
    // The form holds as it is: controls added below it are laid out after the lines.
    QVBoxLayout* column() const { return m_column; }

private:
    void changed();

    std::function<void()> m_onChange;
    QVBoxLayout* m_column;
    ChoiceBox* m_supplier;
    ChoiceBox* m_place;
    FormField* m_note;
    CostLinesEditor* m_lines;
};

// The id a request carries, or none.
std::optional<std::string> chosenId(const std::optional<QString>& id);
// The lines as a buying request carries them.
std::vector<purchasing_api::CostLine> costLinesOf(const std::vector<CostLineItem>& items);

} // namespace pos::app
