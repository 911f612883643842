// The back-office forms: a few labelled values in one modal dialog, saved together or not at
// all. Texts are trimmed and kept when empty; an amount or quantity that does not read is
// refused in place, under its field, and the dialog stays open.
#pragma once

#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/common/screen_dialog.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QWidget;

namespace pos::app {

// The keyboard a text field asks for on a touch till.
enum class TextKind { plain, wholeNumber, decimalNumber, phone, email };

// The fields of a form, in the order they are shown. Each field's control is "<name>-<key>",
// and its buttons "<name>-save" and "<name>-cancel"; the name is "form" unless named().
class Form {
public:
    enum class Kind {
        text,
        amount,
        signedAmount,
        quantity,
        wholeNumber,
        choice,
        toggle,
        date,
        cutShortNote
    };
    struct Field {
        Kind kind;
        QString key;
        QString label;
        QString initial; // the text, a choice's key, a date's isoDate text
        TextKind keyboard = TextKind::plain;
        bool required = true; // amounts and quantities: an empty one is refused
        std::vector<Choice> choices;
        bool on = false;
        QString
            refusal; // a whole number's message when it does not read, a required text's when blank
        QuantityRange range = QuantityRange::aboveZero; // a quantity's
    };

    // The name the controls' keys start with, such as "customer" for "customer-name".
    Form& named(QString name);
    const QString& name() const { return m_name; }

    Form& text(QString key, QString label, QString initial = {},
               TextKind keyboard = TextKind::plain);
    // A text that cannot be sent empty: a blank one is refused in place with `refusal`.
    Form& requiredText(QString key, QString label, QString initial, QString refusal);
    // Prefilled with fromMinorText of `initial`; read with typedMoney.
    Form& amount(QString key, QString label, std::optional<std::int64_t> initial = {},
                 bool required = true);
    // Required, read with typedSignedMoney: a leading "-" is allowed.
    Form& signedAmount(QString key, QString label);
    // Read with typedQuantity in `range`; `initial` as quantityFieldText writes it. The answer's
    // text is the quantity as sent, empty when an optional one is left empty.
    Form& quantity(QString key, QString label, QString initial = {}, bool required = true,
                   QuantityRange range = QuantityRange::aboveZero);
    // Plain ASCII digits, at most nine; anything else is refused with `refusal`, and so is an
    // empty text when `required`. The answer's text is the digits as typed.
    Form& wholeNumber(QString key, QString label, QString initial, QString refusal,
                      bool required = true);
    // Starts on the entry whose key is `initial`, else on the first. A `required` choice without
    // entries keeps Save disabled: the form cannot be saved without one.
    Form& choice(QString key, QString label, std::vector<Choice> choices, QString initial = {},
                 bool required = false);
    Form& toggle(QString key, QString label, bool on = false);
    Form& date(QString key, QString label, QString initial = {});
    // The first-page note (see firstPageNote in paging.h), answering nothing: the fields before
    // it stand for the first `count` of a list read only in part.
    Form& cutShortNote(int count);

    // The text of the button that saves the form; "Save" unless given.
    Form& savedWith(QString text);

    const std::vector<Field>& fields() const { return m_fields; }
    const QString& saveText() const { return m_saveText; }

private:
    Form& add(Field field);
    std::vector<Field> m_fields;
    QString m_saveText;
    QString m_name = QStringLiteral("form");
};

// A saved form by field key: `texts` holds the trimmed texts (empty ones too), quantities as
// sent (typedQuantity), the chosen entries' keys and the dates; `amounts` the amounts in minor
// units (an optional one left empty is absent); `switches` the toggles.
struct FormAnswer {
    std::map<QString, QString> texts;
    std::map<QString, std::int64_t> amounts;
    std::map<QString, bool> switches;
};

// The form's dialog, not yet shown; askForm shows it and waits.
ResultDialog<FormAnswer>* makeFormDialog(QWidget* owner, const QString& title, const Form& form);

// Save is "<name>-save"; Cancel and dismissal answer none.
QCoro::Task<std::optional<FormAnswer>> askForm(QWidget* owner, QString title, Form form);

// A form of text fields only.
struct FormDialogField {
    QString key;
    QString label;
    QString initialText;
    TextKind keyboard = TextKind::plain;
};
// The form of those fields, in their order.
Form textForm(std::vector<FormDialogField> fields);
QCoro::Task<std::optional<std::map<QString, QString>>>
formDialog(QWidget* owner, QString title, std::vector<FormDialogField> fields);

} // namespace pos::app
