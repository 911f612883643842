// What the add-product screen shows: the fields, the taken-barcode card, the scan field, the
// tax, category and switch, the error line and the save button. It holds what is typed and
// chosen; the screen holds the rest and tells the form to show it.
#pragma once

#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/providers.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace pos::app {

class ChoiceTile;
class ErrorText;
class FormField;
class ProgressSpinner;
class ViewSlot;

// The screen's side of the form; field errors by "name", "price", "sku" and "barcode".
struct AddProductState {
    std::optional<AllPages<NamedEntry>> taxes;
    std::optional<AllPages<NamedEntry>> categories;
    std::optional<BarcodeHit> hit;
    bool checking = false;
    std::optional<QString> error;
    std::map<std::string, QString> fieldErrors;
};

class AddProductForm : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& code)> check; // Enter in the barcode field
        std::function<void(const QString& code)> scanned;
        std::function<void()> barcodeEdited;
        std::function<void()> generate;
        std::function<void()> openHit;
        std::function<void()> save;
    };
    AddProductForm(Providers& providers, Actions actions, QWidget* parent = nullptr);

    void showState(const AddProductState& state);

    QString name() const;
    QString price() const;
    QString sku() const;
    QString barcode() const;
    void setBarcode(const QString& code);
    std::optional<std::string> taxId() const;
    std::optional<std::string> categoryId() const;
    bool taxInclusive() const;
    void focusName();

private:
    void showChoices(const AddProductState& state);
    void showHit(const std::optional<BarcodeHit>& hit);

    Actions m_actions;
    FormField* m_name;
    FormField* m_price;
    FormField* m_sku;
    FormField* m_barcode;
    ProgressSpinner* m_checking;
    ViewSlot* m_hitCard;
    std::optional<std::string> m_hitShown; // the code of the card shown
    QComboBox* m_tax;
    QComboBox* m_category;
    QWidget* m_taxField;      // the tax drop-down under its caption
    QWidget* m_categoryField; // the category drop-down under its caption
    ChoiceTile* m_inclusive;
    ErrorText* m_error;
    QPushButton* m_save;
    std::map<std::string, QString> m_fieldErrors;
    bool m_choicesShown = false;
};

} // namespace pos::app
