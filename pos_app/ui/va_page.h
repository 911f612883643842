// A scrolling page of the back office: a header with the title, subtitle and actions, then the
// page's content, centred and at most `maxWidth` wide.
#pragma once

#include "pos_app/ui/page_scroll_area.h"

#include <QList>

class QSpacerItem;

namespace pos::app {

class FlowLayout;

class ThemedText;

class VaPage : public PageScrollArea {
    Q_OBJECT
public:
    struct Params {
        QString title;
        QString subtitle;
        QList<QWidget*> actions;
        QList<QWidget*> children;
        double maxWidth = 1200;
    };
    explicit VaPage(const Params& params, QWidget* parent = nullptr);

    // The window is wide from 600 logical pixels on.
    static constexpr int wideFrom = 600;

    // Asks the enclosing page frame again, after its title or floating button changed.
    void refreshFromFrame();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitToWindow();

    QString m_title;
    QWidget* m_content;
    QWidget* m_titleBlock;
    ThemedText* m_titleText;
    QSpacerItem* m_underTitle;
    QSpacerItem* m_underHeader;
    bool m_frameHasButton = false;
};

} // namespace pos::app
