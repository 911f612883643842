// A labelled text field of the account forms: the label above it, an optional help line, and
// under it the message of its check. The check runs only when the form is submitted, never while
// typing.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>

class QAction;

namespace pos::app {

class ErrorText;
class ThemedText;

class FormField : public QWidget {
    Q_OBJECT
public:
    using Check = std::function<std::optional<QString>(const QString&)>;

    // The line edit carries `key` as its object name, the whole "<key>-field" and the message
    // "<key>-error". Enter in the field emits submitted.
    FormField(const QString& label, const QString& key, Check check = {},
              QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QString text() const { return m_edit->text(); }
    void setText(const QString& text) { m_edit->setText(text); }
    void setHelp(const QString& help);
    // The label above the field, for a field whose meaning follows another choice.
    void setLabel(const QString& label);
    void setCheck(Check check) { m_check = std::move(check); }

    // Runs the check and shows its message, or clears the one shown; true when it passed.
    bool validate();
    std::optional<QString> error() const;

signals:
    void submitted();

private:
    QLineEdit* m_edit;
    ThemedText* m_caption;
    ThemedText* m_help;
    ErrorText* m_error;
    Check m_check;
};

// Checks every field, so that each shows its own message; true when all passed.
bool validateAll(std::initializer_list<FormField*> fields);

// A field whose text is hidden until its eye button shows it. Sensitive: no prediction, and the
// text never reaches an input method's memory.
class PasswordField : public FormField {
    Q_OBJECT
public:
    PasswordField(const QString& label, const QString& key, Check check = {},
                  QWidget* parent = nullptr);

    bool obscured() const { return m_obscured; }
    void setObscured(bool obscured);
    QAction* toggle() const { return m_toggle; }

private:
    bool m_obscured = true;
    QAction* m_toggle;
};

} // namespace pos::app
