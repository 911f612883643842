// The back arrow of a pushed page.
#include "pos_app/ui/page_back_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/tappable_keys.h"

#include <QEvent>
#include <QHBoxLayout>

namespace pos::app {

PageBackButton::PageBackButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("page-back"));
    setAutoRaise(true);
    setMinimumSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    setVisible(false);
    takeEnterAsPress(this);
    connect(this, &QToolButton::clicked, this, [this] {
        if (PageStack* stack = PageStack::of(this))
            stack->back();
    });
    follow();
}

void PageBackButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        follow();
}

bool PageBackButton::event(QEvent* event)
{
    // A page that builds its content after it was pushed adds the button later: once that
    // content is in place, the button finds its stack.
    if (event->type() == QEvent::ParentChange)
        QMetaObject::invokeMethod(this, &PageBackButton::follow, Qt::QueuedConnection);
    return QToolButton::event(event);
}

void PageBackButton::follow()
{
    setVisible(PageStack::isPushed(this));
    setButtonIcon(this, appIcon(Icon::arrowStart, IconWeight::regular, layoutDirection()), 24);
    const QString text = AppLocalizations::of(this).back();
    setToolTip(text);
    setAccessibleName(text);
}

QWidget* titleRow(QWidget* title)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new PageBackButton);
    layout->addWidget(title, 1);
    return row;
}

} // namespace pos::app
