// The muted opening line of a page and what stands beside it.
#include "pos_app/screens/back_office/kit/page_intro.h"

#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/themed_text.h"

#include <QWidget>

namespace pos::app {

QWidget* pageIntro(const QString& text, const QList<QWidget*>& beside)
{
    auto* shown =
        new ThemedText(text, TextRole::bodyMedium, ColorRef::role(&ColorScheme::onSurfaceVariant));
    shown->setMaxLines(0);
    // A sentence reads best in a line a little shorter than the page.
    shown->setMaximumWidth(640);
    auto* intro = new QWidget;
    intro->setObjectName(QStringLiteral("page-intro"));
    auto* flow = new FlowLayout(16, 8, true, intro);
    flow->setContentsMargins(0, 0, 0, 24);
    flow->addWidget(shown);
    if (!beside.isEmpty()) {
        auto* marks = new QWidget;
        auto* marksFlow = new FlowLayout(8, 8, false, marks);
        for (QWidget* mark : beside)
            marksFlow->addWidget(mark);
        flow->addWidget(marks);
    }
    return intro;
}

} // namespace pos::app
