// Labelled form fields with a check shown on submit.
#include "pos_app/screens/common/form_field.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/field_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_text.h"

#include <QAction>
#include <QVBoxLayout>

namespace pos::app {

// Builds a labelled line edit that keeps its own check and message, and a password variant that
// can be switched between hidden and readable. Enter in the edit is passed on as submitted, which
// runs no check by itself: the form calls validate() or validateAll(), and the result stays in the
// error text, where error() reads it back. PasswordField adds its toggle to the same edit, and
// setObscured() keeps echo mode, icon and tooltip in step.
FormField::FormField(const QString& label, const QString& key, Check check, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit),
      m_caption(new ThemedText(label, TextRole::labelMedium,
                               ColorRef::role(&ColorScheme::onSurfaceVariant))),
      m_help(new ThemedText(QString(), TextRole::bodySmall,
                            ColorRef::role(&ColorScheme::onSurfaceVariant))),
      m_error(new ErrorText), m_check(std::move(check))
{
    setObjectName(key + QStringLiteral("-field"));
    m_edit->setObjectName(key);
    m_edit->setAccessibleName(label);
    m_error->setObjectName(key + QStringLiteral("-error"));
    m_help->setMaxLines(0);
    m_help->hide();
    m_caption->setMaxLines(0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_caption);
    column->addWidget(m_edit);
    column->addWidget(m_help);
    column->addWidget(m_error);
    connect(m_edit, &QLineEdit::returnPressed, this, &FormField::submitted);
}

void FormField::setHelp(const QString& help)
{
    m_help->setText(help);
    // An empty help text hides the line, so the column leaves no gap for it.
    m_help->setVisible(!help.isEmpty());
}

void FormField::setLabel(const QString& label)
{
    m_caption->setText(label);
    m_edit->setAccessibleName(label);
}

bool FormField::validate()
{
    // A field without a check passes: an empty optional stands for "no message" here and in the
    // check's own result.
    const std::optional<QString> message = m_check ? m_check(m_edit->text()) : std::nullopt;
    m_error->setText(message);
    return !message;
}

std::optional<QString> FormField::error() const
{
    return m_error->text();
}

bool validateAll(std::initializer_list<FormField*> fields)
{
    bool passed = true;
    // validate() stands before `passed` so that it runs for every field; the other way round, &&
    // would skip the fields after the first failure.
    for (FormField* field : fields)
        passed = field->validate() && passed;
    return passed;
}

PasswordField::PasswordField(const QString& label, const QString& key, Check check, QWidget* parent)
    : FormField(label, key, std::move(check), parent), m_toggle(new QAction(this))
{
    m_toggle->setObjectName(key + QStringLiteral("-toggle"));
    edit()->addAction(m_toggle, QLineEdit::TrailingPosition);
    edit()->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                Qt::ImhNoAutoUppercase | Qt::ImhHiddenText);
    connect(m_toggle, &QAction::triggered, this, [this] { setObscured(!m_obscured); });
    // m_obscured is already true, but the call is still needed: it sets the echo mode, icon and
    // texts for the first time.
    setObscured(true);
}

void PasswordField::setObscured(bool obscured)
{
    m_obscured = obscured;
    const AppLocalizations l = AppLocalizations::of(this);
    edit()->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    setFieldIcon(m_toggle, edit(), appIcon(obscured ? Icon::eye : Icon::eyeCrossed));
    m_toggle->setToolTip(obscured ? l.showPassword() : l.hidePassword());
    m_toggle->setText(m_toggle->toolTip());
}

} // namespace pos::app
