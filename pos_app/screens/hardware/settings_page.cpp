// Builds the settings page frame.
#include "pos_app/screens/hardware/settings_page.h"

#include "pos_app/ui/page_back_button.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/themed_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {

// Builds one scrolling frame, with the title on top and an empty column under it that a derived
// page fills through column() and setTitle(). A language change arrives as a widget event and
// leads to the derived page's refresh(). The constructor does not call refresh(), so a page has to
// show its first state itself.
SettingsPage::SettingsPage(QWidget* parent)
    : QWidget(parent), m_title(new ThemedText({}, TextRole::titleLarge)), m_column(new QVBoxLayout)
{
    m_title->setObjectName(QStringLiteral("settings-page-title"));
    m_title->setMaxLines(0);
    auto* column = new QWidget;
    column->setMaximumWidth(maxColumnWidth);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto* inner = new QVBoxLayout(column);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(16);
    inner->addWidget(titleRow(m_title));
    inner->addLayout(m_column);
    inner->addStretch(1);

    auto* content = new QWidget;
    auto* across = new QHBoxLayout(content);
    across->setContentsMargins(24, 24, 24, 24);
    // The column takes all the width until it reaches its maximum; what is left then falls to the
    // empty stretch after it.
    across->addWidget(column, 1);
    across->addStretch(0);
    auto* scroll = new PageScrollArea;
    scroll->setPage(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

void SettingsPage::setTitle(const QString& title)
{
    m_title->setText(title);
}

void SettingsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

} // namespace pos::app
