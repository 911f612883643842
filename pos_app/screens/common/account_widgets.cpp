// Makes the small pieces the account screens and the back office are built of: wrapped text,
// columns, the loading bar, and the slot a view gives way in.
#include "pos_app/screens/common/account_widgets.h"

#include "pos_app/ui/page_back_button.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

ThemedText* paragraph(const QString& text, TextLook look)
{
    auto* shown = new ThemedText(text, look);
    shown->setMaxLines(0);
    return shown;
}

QWidget* column(const QList<QWidget*>& children, int spacing)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    return holder;
}

QWidget* loadingBar(const char* key)
{
    auto* bar = new QProgressBar;
    bar->setObjectName(QString::fromLatin1(key));
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    return bar;
}

QWidget* appBar(QWidget* title)
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("app-bar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->addWidget(titleRow(title), 1);
    return bar;
}

ViewSlot::ViewSlot(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void ViewSlot::showView(QWidget* view)
{
    if (m_current == view)
        return;
    if (m_current) {
        m_current->hide();
        m_layout->removeWidget(m_current);
        m_current->deleteLater();
    }
    m_current = view;
    if (view) {
        m_layout->addWidget(view);
        // Added to a parent that may be on screen already: such a child is not shown with it.
        view->show();
    }
}

} // namespace pos::app
