// The card every full-screen step is drawn in: the brand title, the step's title and its
// content, centred on a page that scrolls when the card does not fit. A step that asks for
// something (a PIN, the opening cash) gives its first field the focus when it first shows.
#pragma once

#include "pos_app/ui/page_scroll_area.h"

#include <QList>

namespace pos::app {

class StepCard : public PageScrollArea {
    Q_OBJECT
public:
    StepCard(const QString& title, const QList<QWidget*>& children, double maxWidth = 440,
             QWidget* parent = nullptr);

    QWidget* card() const { return m_card; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_card;
    bool m_shownBefore = false;
};

} // namespace pos::app
