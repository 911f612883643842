// The form dialog and its fields.
#include "pos_app/screens/back_office/kit/form_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/date_field.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/switch_tile.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/ui/choice_tile.h"

#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// Turns a Form, a plain list of field descriptions built by chained calls, into a modal dialog and
// its values into a FormAnswer. The dialog walks the fields once, making a control for each and
// storing beside it a reader that later copies its value into the answer; text-like controls are
// also listed for checking. Saving runs the checks first and the readers only when none refuses,
// so an answer is never partly filled. The coroutines at the end build the dialog, wait for it and
// hand its result back.
constexpr int formWidth = 400;

// These hints only steer an on-screen keyboard; a hardware keyboard can still type anything, so
// the figure fields check their text as well.
Qt::InputMethodHints hintsOf(TextKind keyboard)
{
    // There is no default label, so a compiler that warns about unhandled enum values points here
    // when a TextKind is added.
    switch (keyboard) {
    case TextKind::plain:
        break;
    case TextKind::wholeNumber:
        return Qt::ImhDigitsOnly;
    case TextKind::decimalNumber:
        return Qt::ImhFormattedNumbersOnly;
    case TextKind::phone:
        return Qt::ImhDialableCharactersOnly;
    case TextKind::email:
        return Qt::ImhEmailCharactersOnly;
    }
    return Qt::ImhNone;
}

bool isWholeNumber(const QString& text)
{
    // Asks whether a number was read, not what it is, so a value of zero is not mistaken for a
    // refusal.
    return typedWholeNumber(text).has_value();
}

// Reads the Form only while it is being constructed: the checks and readers capture copies of the
// keys, messages and ranges they need, because they run long after the caller's Form may be gone.
// They hold plain pointers to the controls, so they may run only while the dialog's controls
// exist.
class FormDialog : public ResultDialog<FormAnswer> {
public:
    FormDialog(QWidget* owner, const QString& title, const Form& form)
        : ResultDialog(owner, title, formWidth), m_l(AppLocalizations::of(owner)),
          m_name(form.name())
    {
        // Controls are added in the form's order, which also fixes the order of checking, of
        // reading and of which refused field gets the focus.
        for (const Form::Field& field : form.fields())
            content()->addWidget(control(field));
        // The byte array from keyOf lives until the end of this statement, so the pointer passed
        // here is valid only during the call.
        addAction(m_l.cancel(), keyOf(QStringLiteral("cancel")).constData(), false,
                  [this] { reject(); });
        QPushButton* saveButton =
            addAction(form.saveText().isEmpty() ? m_l.accSave() : form.saveText(),
                      keyOf(QStringLiteral("save")).constData(), true, [this] { save(); });
        saveButton->setEnabled(!lacksRequiredChoice(form));
    }

private:
    // Puts a field's value into the answer.
    using Reader = std::function<void(FormAnswer&)>;

    // With the name "customer" and the part "save" this gives "customer-save"; controlKey joins a
    // field's key in the same way.
    QByteArray keyOf(const QString& part) const { return (m_name + u'-' + part).toUtf8(); }
    QString controlKey(const Form::Field& field) const { return m_name + u'-' + field.key; }

    static bool lacksRequiredChoice(const Form& form)
    {
        return std::ranges::any_of(form.fields(), [](const Form::Field& field) {
            return field.kind == Form::Kind::choice && field.required && field.choices.empty();
        });
    }

    // Besides returning the widget to show, each branch but the note's registers a reader, so a
    // new kind needs both a control here and a reader that stores its value under the field's key.
    // Texts, quantities, whole numbers, choices and dates share one map, so two such fields with
    // the same key would leave only the later one's value.
    QWidget* control(const Form::Field& field)
    {
        switch (field.kind) {
        case Form::Kind::text:
            return plainTextField(field);
        case Form::Kind::amount:
            return amountField(field, typedMoney);
        case Form::Kind::signedAmount:
            return amountField(field, typedSignedMoney);
        case Form::Kind::quantity:
            return quantityField(field);
        case Form::Kind::wholeNumber:
            return wholeNumberField(field);
        case Form::Kind::choice:
            return choiceField(field);
        case Form::Kind::toggle:
            return toggleField(field);
        case Form::Kind::date:
            return dateField(field);
        case Form::Kind::cutShortNote:
            return firstPageNote(m_l, field.initial.toInt());
        }
        return nullptr;
    }

    QWidget* plainTextField(const Form::Field& field)
    {
        // Stays empty for a field without a refusal, which then accepts a blank text.
        FormField::Check check;
        if (!field.refusal.isEmpty())
            check = [refusal = field.refusal](const QString& text) {
                // Trimmed before the test, so a text of spaces alone is refused like an empty one.
                return text.trimmed().isEmpty() ? std::optional(refusal) : std::nullopt;
            };
        FormField* shown = textField(field, std::move(check));
        m_readers.push_back([shown, key = field.key](FormAnswer& answer) {
            answer.texts[key] = shown->text().trimmed();
        });
        return shown;
    }

    // The common base of the text-like fields: it puts the control on the list that save() checks
    // but adds no reader, since what is stored differs by kind. Each caller must add its own.
    FormField* textField(const Form::Field& field, FormField::Check check)
    {
        auto* shown = new FormField(field.label, controlKey(field), std::move(check));
        shown->setText(field.initial);
        shown->edit()->setInputMethodHints(hintsOf(field.keyboard));
        // Submitting from within a field takes the same path as the Save button, checks included.
        connect(shown, &FormField::submitted, this, [this] { save(); });
        m_checked.push_back(shown);
        return shown;
    }

    // An amount or a quantity: read left to right, refused in place when it does not read.
    template <class Read>
    FormField* figureField(const Form::Field& field, QString refusal, Read read)
    {
        const bool required = field.required;
        // A blank text passes at once when the field is optional; a required one goes on to the
        // reader like any other text. The reader is the same one that later produces the value, so
        // what passes the check is also what can be stored.
        FormField* shown = textField(field, [required, refusal, read](const QString& text) {
            if (text.trimmed().isEmpty() && !required)
                return std::optional<QString>();
            return read(text) ? std::optional<QString>() : std::optional(refusal);
        });
        // Keeps a sign or a decimal separator in its place among the digits when the rest of the
        // dialog runs right to left.
        shown->edit()->setLayoutDirection(Qt::LeftToRight);
        return shown;
    }

    using AmountReader = std::optional<std::int64_t> (*)(const QString&);
    QWidget* amountField(const Form::Field& field, AmountReader read)
    {
        FormField* shown = figureField(field, m_l.amountInvalid(), read);
        m_readers.push_back([shown, read, key = field.key](FormAnswer& answer) {
            // The text is read again here rather than kept from the check. A blank optional amount
            // does not read and leaves no entry, so a caller can tell it from an amount of zero.
            if (const auto amount = read(shown->text()))
                answer.amounts[key] = *amount;
        });
        return shown;
    }

    QWidget* quantityField(const Form::Field& field)
    {
        // One reader serves both the check and the answer, so the two cannot disagree about the
        // range.
        const auto read = [range = field.range](const QString& text) {
            return typedQuantity(text, range);
        };
        FormField* shown = figureField(field, quantityRefusal(m_l, field.range), read);
        m_readers.push_back([shown, read, key = field.key](FormAnswer& answer) {
            // Unlike an amount, a blank optional quantity still gets an entry, with an empty text.
            answer.texts[key] = read(shown->text()).value_or(QString());
        });
        return shown;
    }

    QWidget* wholeNumberField(const Form::Field& field)
    {
        FormField* shown = figureField(field, field.refusal, isWholeNumber);
        m_readers.push_back([shown, key = field.key](FormAnswer& answer) {
            answer.texts[key] = shown->text().trimmed();
        });
        return shown;
    }

    QWidget* choiceField(const Form::Field& field)
    {
        auto* box = new QComboBox;
        box->setObjectName(controlKey(field));
        box->setAccessibleName(field.label);
        for (const Choice& choice : field.choices)
            box->addItem(choice.label, choice.key);
        // findData gives -1 for a key that is not among the entries, and max turns that into 0: of
        // three entries, the second one's key selects index 1 and an unknown key the first entry.
        // A box without entries has no current data and answers an empty text.
        box->setCurrentIndex(std::max(0, box->findData(field.initial)));
        m_readers.push_back([box, key = field.key](FormAnswer& answer) {
            answer.texts[key] = box->currentData().toString();
        });
        // The caption is wrapped around the box for display only; the reader holds the box itself.
        return captioned(field.label, box);
    }

    QWidget* toggleField(const Form::Field& field)
    {
        ChoiceTile* tile = switchTile(controlKey(field), field.label, field.on);
        m_readers.push_back([tile, key = field.key](FormAnswer& answer) {
            answer.switches[key] = tile->isChecked();
        });
        return tile;
    }

    QWidget* dateField(const Form::Field& field)
    {
        auto* date = new DateField(field.label, field.initial);
        date->setObjectName(controlKey(field));
        m_readers.push_back(
            [date, key = field.key](FormAnswer& answer) { answer.texts[key] = date->value(); });
        return captioned(field.label, date);
    }

    void save()
    {
        FormField* firstRefused = nullptr;
        for (FormField* field : m_checked) {
            // validate() stands first in the condition so that it runs for every checked field
            // even after one was refused. With the second and fourth refused, both are validated
            // and the second gets the focus.
            if (!field->validate() && !firstRefused)
                firstRefused = field;
        }
        if (firstRefused) {
            firstRefused->edit()->setFocus();
            return;
        }
        FormAnswer answer;
        // Reached only when no field was refused, so the readers need no error path of their own.
        for (const Reader& read : m_readers)
            read(answer);
        finish(std::move(answer));
    }

    AppLocalizations m_l;
    QString m_name;
    std::vector<FormField*> m_checked;
    std::vector<Reader> m_readers;
};

} // namespace

// Every field-adding method ends here and gets the same form back, which is what lets the calls be
// chained.
Form& Form::add(Field field)
{
    m_fields.push_back(std::move(field));
    return *this;
}

Form& Form::named(QString name)
{
    m_name = std::move(name);
    return *this;
}

Form& Form::text(QString key, QString label, QString initial, TextKind keyboard)
{
    return add({.kind = Kind::text,
                .key = std::move(key),
                .label = std::move(label),
                .initial = std::move(initial),
                .keyboard = keyboard});
}

Form& Form::requiredText(QString key, QString label, QString initial, QString refusal)
{
    return add({.kind = Kind::text,
                .key = std::move(key),
                .label = std::move(label),
                .initial = std::move(initial),
                .refusal = std::move(refusal)});
}

Form& Form::amount(QString key, QString label, std::optional<std::int64_t> initial, bool required)
{
    // Tests whether an amount was given, not its value: an initial zero is prefilled as a figure,
    // and only a missing one starts blank.
    return add({.kind = Kind::amount,
                .key = std::move(key),
                .label = std::move(label),
                .initial = initial ? fromMinorText(*initial) : QString(),
                .keyboard = TextKind::decimalNumber,
                .required = required});
}

Form& Form::signedAmount(QString key, QString label)
{
    // Leaves `required` at its default of true, so a blank text goes to the reader instead of
    // being let through.
    return add({.kind = Kind::signedAmount,
                .key = std::move(key),
                .label = std::move(label),
                .keyboard = TextKind::decimalNumber});
}

Form& Form::quantity(QString key, QString label, QString initial, bool required,
                     QuantityRange range)
{
    return add({.kind = Kind::quantity,
                .key = std::move(key),
                .label = std::move(label),
                .initial = std::move(initial),
                .keyboard = TextKind::decimalNumber,
                .required = required,
                .range = range});
}

Form& Form::wholeNumber(QString key, QString label, QString initial, QString refusal, bool required)
{
    return add({.kind = Kind::wholeNumber,
                .key = std::move(key),
                .label = std::move(label),
                .initial = std::move(initial),
                .keyboard = TextKind::wholeNumber,
                .required = required,
                .refusal = std::move(refusal)});
}

Form& Form::choice(QString key, QString label, std::vector<Choice> choices, QString initial,
                   bool required)
{
    return add({.kind = Kind::choice,
                .key = std::move(key),
                .label = std::move(label),
                .initial = std::move(initial),
                .required = required,
                .choices = std::move(choices)});
}

Form& Form::toggle(QString key, QString label, bool on)
{
    return add({.kind = Kind::toggle, .key = std::move(key), .label = std::move(label), .on = on});
}

Form& Form::cutShortNote(int count)
{
    // The count travels as text in `initial` and is turned back into a number when the note is
    // made: 50 is stored as "50" and read as 50.
    return add({.kind = Kind::cutShortNote,
                .key = QStringLiteral("first-page-note"),
                .initial = QString::number(count)});
}

Form& Form::date(QString key, QString label, QString initial)
{
    return add({.kind = Kind::date,
                .key = std::move(key),
                .label = std::move(label),
                .initial = std::move(initial)});
}

Form& Form::savedWith(QString text)
{
    m_saveText = std::move(text);
    return *this;
}

ResultDialog<FormAnswer>* makeFormDialog(QWidget* owner, const QString& title, const Form& form)
{
    return new FormDialog(owner, title, form);
}

// Title and form are taken by value so that they live in the coroutine's own frame; references
// could outlive the caller's objects while the dialog is open.
QCoro::Task<std::optional<FormAnswer>> askForm(QWidget* owner, QString title, Form form)
{
    co_return co_await makeFormDialog(owner, title, form)->run();
}

Form textForm(std::vector<FormDialogField> fields)
{
    Form form;
    // The list is the function's own copy, so its strings can be moved out instead of copied.
    for (FormDialogField& field : fields)
        form.text(std::move(field.key), std::move(field.label), std::move(field.initialText),
                  field.keyboard);
    return form;
}

QCoro::Task<std::optional<std::map<QString, QString>>>
formDialog(QWidget* owner, QString title, std::vector<FormDialogField> fields)
{
    auto answer = co_await askForm(owner, std::move(title), textForm(std::move(fields)));
    if (!answer)
        co_return std::nullopt;
    // Only the texts are passed on: a form made by textForm has no amounts or switches to lose.
    co_return std::move(answer->texts);
}

} // namespace pos::app
