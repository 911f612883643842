// The themed divider line.
#include "pos_app/ui/divider.h"

#include <QFrame>

namespace pos::app {

QFrame* dividerLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setProperty("variant", QStringLiteral("divider"));
    return line;
}

} // namespace pos::app
