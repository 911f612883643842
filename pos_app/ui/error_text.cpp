// Shows or hides the error line.
#include "pos_app/ui/error_text.h"

#include "pos_app/ui/themed_text.h"

#include <QEvent>
#include <QVBoxLayout>

namespace pos::app {

ErrorText::ErrorText(const std::optional<QString>& text, QWidget* parent)
    : QWidget(parent),
      m_text(new ThemedText(QString(), TextRole::bodyMedium, ColorRef::role(&ColorScheme::error)))
{
    m_text->setMaxLines(0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->addWidget(m_text);
    setText(text);
}

void ErrorText::setText(const std::optional<QString>& text)
{
    m_text->setText(text.value_or(QString()));
    m_hasText = text.has_value();
    applyVisibility();
}

std::optional<QString> ErrorText::text() const
{
    return m_hasText ? std::optional(m_text->text()) : std::nullopt;
}

void ErrorText::applyVisibility()
{
    // Showing a widget without a parent would open it as a window; it is shown once placed.
    if (!m_hasText)
        hide();
    else if (parentWidget())
        show();
}

void ErrorText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        applyVisibility();
    QWidget::changeEvent(event);
}

} // namespace pos::app
