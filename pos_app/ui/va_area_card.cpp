// Builds the area card.
#include "pos_app/ui/va_area_card.h"

#include "pos_app/ui/divider.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {

// Stacks a header, a divider and the given rows in one column without margins of its own. The
// layouts make the card the parent of the widgets put in them, the caller's rows included, so the
// card deletes them.
VaAreaCard::VaAreaCard(const QIcon& icon, const QString& title, const QList<QWidget*>& children,
                       QWidget* parent)
    : QFrame(parent)
{
    setProperty("variant", QStringLiteral("flat-card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* box = new RoundedBox(ColorRef::role(&ColorScheme::primaryContainer), 8);
    box->setFixedSize(32, 32);
    auto* inBox = new QHBoxLayout(box);
    // Margins of 7 on both sides of the 32-pixel box leave exactly the icon's 18.
    inBox->setContentsMargins(7, 7, 7, 7);
    inBox->addWidget(new ThemedIcon(icon, 18, ColorRef::role(&ColorScheme::primary)));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 12);
    header->setSpacing(12);
    header->addWidget(box);
    header->addWidget(new ThemedText(title, TextRole::titleSmall), 1);
    column->addLayout(header);

    column->addWidget(dividerLine());

    column->addSpacing(4);
    for (QWidget* child : children)
        column->addWidget(child);
    column->addSpacing(4);
    // Takes up spare height, so the rows stay under the header when the card is stretched.
    column->addStretch(1);
}

} // namespace pos::app
