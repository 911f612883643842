// The line a page opens with under its title row: whom or what the page is about (the
// business and role of a greeting, whom a list shows), muted, with what stands beside it (a
// count's pill) at its end, or under it on a narrow page.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace pos::app {

QWidget* pageIntro(const QString& text, const QList<QWidget*>& beside = {});

} // namespace pos::app
