// Builds the step card page.
#include "pos_app/ui/step_card.h"

#include "pos_app/theme/brand_title.h"
#include "pos_app/ui/first_field.h"
#include "pos_app/ui/themed_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace pos::app {

StepCard::StepCard(const QString& title, const QList<QWidget*>& children, double maxWidth,
                   QWidget* parent)
    : PageScrollArea(parent), m_card(new QFrame)
{
    m_card->setProperty("variant", QStringLiteral("card"));
    m_card->setMaximumWidth(int(maxWidth));
    // As tall as its wrapped text needs at the width it gets, not at the width of its hint:
    // a narrower card wraps into more lines.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    m_card->setSizePolicy(policy);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    // The title reads left to right inside, but sits at the start of the card, on the right in a
    // right-to-left language.
    auto* brandRow = new QHBoxLayout;
    brandRow->addWidget(new BrandTitle(24));
    brandRow->addStretch(1);
    column->addLayout(brandRow);
    column->addSpacing(16);
    auto* heading = new ThemedText(title, TextRole::headlineSmall);
    heading->setMaxLines(0);
    column->addWidget(heading);
    column->addSpacing(16);
    for (QWidget* child : children)
        column->addWidget(child);

    auto* page = new QWidget;
    auto* across = new QHBoxLayout;
    across->addStretch(1);
    across->addWidget(m_card, 1000);
    across->addStretch(1);
    auto* down = new QVBoxLayout(page);
    down->setContentsMargins(24, 24, 24, 24);
    down->addStretch(1);
    down->addLayout(across);
    down->addStretch(1);
    setPage(page);
}

void StepCard::showEvent(QShowEvent* event)
{
    PageScrollArea::showEvent(event);
    if (std::exchange(m_shownBefore, true))
        return;
    // A focus given while the step was made had no window to keep it in; one its own field
    // took since is left alone.
    const QWidget* focused = window()->focusWidget();
    if (!focused || !isAncestorOf(focused))
        focusFirstField(this);
}

} // namespace pos::app
