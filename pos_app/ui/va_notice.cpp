// Builds the notice box.
#include "pos_app/ui/va_notice.h"

#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {
namespace {

bool isFilled(const QAbstractButton& button)
{
    static const QStringList filledVariants{QStringLiteral("filled"), QStringLiteral("danger"),
                                            QStringLiteral("fab")};
    return filledVariants.contains(button.property("variant").toString());
}

} // namespace

VaNotice::VaNotice(const Params& params, QWidget* parent)
    : RoundedBox(toneColors(params.tone).background, 12, parent), m_tone(params.tone),
      m_action(params.action)
{
    const ToneColors colors = toneColors(params.tone);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(new ThemedIcon(params.icon, 20, colors.foreground), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    if (params.title) {
        auto* title = new ThemedText(*params.title, TextRole::titleSmall, colors.foreground);
        title->setMaxLines(0);
        column->addWidget(title);
    }
    auto* message = new ThemedText(params.message, TextRole::bodyMedium, colors.foreground);
    message->setMaxLines(0);
    column->addWidget(message);
    if (params.action) {
        column->addSpacing(8);
        column->addWidget(params.action, 0, Qt::AlignLeading);
    }
    row->addLayout(column, 1);
    colourAction();
}

void VaNotice::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::ParentChange)
        colourAction();
    RoundedBox::changeEvent(event);
}

// A button drawn on the tone's background takes the tone's foreground, made to be read on it,
// rather than the theme's text colour, which need not be. A button filled with a colour of its
// own keeps its own text colour, made to be read on that fill.
void VaNotice::colourAction()
{
    if (!m_action)
        return;
    const QColor foreground = resolveToneColors(this, m_tone).second;
    const QString sheet = QStringLiteral("color: %1; border-color: %1;").arg(foreground.name());
    QList<QAbstractButton*> buttons = m_action->findChildren<QAbstractButton*>();
    if (auto* button = qobject_cast<QAbstractButton*>(m_action))
        buttons.prepend(button);
    for (QAbstractButton* button : buttons) {
        if (!isFilled(*button) && button->styleSheet() != sheet)
            button->setStyleSheet(sheet);
    }
}

} // namespace pos::app
