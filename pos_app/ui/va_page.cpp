// Builds the page and adapts its insets and title to the window's width and the page frame.
#include "pos_app/ui/va_page.h"

#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/page_frame.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {

// Builds the header and content column once, then adjusts margins, title look and spacers in place
// as the window or frame changes. Showing the page asks the enclosing frame about its title and
// floating button; resizing only reapplies the measurements with the last answer. Both paths end
// in `fitToWindow`, which reads the title's hidden state and `m_frameHasButton`, so these have to
// be set before it runs.
VaPage::VaPage(const Params& params, QWidget* parent)
    : PageScrollArea(parent), m_title(params.title), m_content(new QWidget),
      m_titleBlock(new QWidget),
      m_titleText(new ThemedText(params.title, TextRole::headlineMedium)),
      m_underTitle(new QSpacerItem(0, 4, QSizePolicy::Minimum, QSizePolicy::Fixed)),
      m_underHeader(new QSpacerItem(0, 24, QSizePolicy::Minimum, QSizePolicy::Fixed))
{
    m_titleText->setMaxLines(0);
    auto* subtitle = new ThemedText(params.subtitle, TextRole::bodyMedium,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
    subtitle->setMaxLines(0);
    auto* titleColumn = new QVBoxLayout(m_titleBlock);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(0);
    titleColumn->addWidget(m_titleText);
    titleColumn->addItem(m_underTitle);
    titleColumn->addWidget(subtitle);

    auto* header = new QWidget;
    auto* headerFlow = new FlowLayout(16, 8, true, header);
    headerFlow->addWidget(m_titleBlock);
    if (!params.actions.isEmpty()) {
        auto* actions = new QWidget;
        auto* actionFlow = new FlowLayout(8, 8, false, actions);
        for (QWidget* action : params.actions)
            actionFlow->addWidget(action);
        headerFlow->addWidget(actions);
    }

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(header);
    column->addItem(m_underHeader);
    for (QWidget* child : params.children)
        column->addWidget(child);
    // Takes the spare height, so a short page stays at the top.
    column->addStretch(1);

    auto* limit = new QWidget;
    // The column had no parent until now; setting it here makes `limit` the parent of the widgets
    // already added.
    limit->setLayout(column);
    limit->setMaximumWidth(int(params.maxWidth));
    column->setContentsMargins(0, 0, 0, 0);
    auto* centre = new QHBoxLayout(m_content);
    centre->addStretch(1);
    // With 1300 pixels available and a maximum of 1200, the two outer stretches take 50 each.
    centre->addWidget(limit, 1000);
    centre->addStretch(1);
    setPage(m_content);
    fitToWindow();
}

void VaPage::refreshFromFrame()
{
    const PageFrame* frame = enclosingPageFrame(this);
    // The title is hidden only when the frame's top bar already shows the same text; without a
    // frame it stays.
    const bool framed = frame && frame->topBarTitle() == m_title;
    m_titleText->setVisible(!framed);
    m_frameHasButton = frame && frame->showsFloatingButton();
    fitToWindow();
}

void VaPage::fitToWindow()
{
    // The window's width decides, not the page's own: 599 gives insets of 16, 600 gives 24.
    const int windowWidth = window()->width();
    const bool wide = windowWidth >= wideFrom;
    const int side = wide ? 24 : 16;
    m_content->layout()->setContentsMargins(side, side, side, m_frameHasButton ? 96 : 32);
    m_titleText->setLook(wide ? TextRole::headlineMedium : TextRole::headlineSmall);
    // The 32 is the two narrow side insets of 16, so a 400-pixel window allows 368.
    m_titleBlock->setMaximumWidth(wide ? 640 : std::max(0, windowWidth - 32));
    // `isHidden` tells whether the title itself was hidden, whereas `isVisible` would also be
    // false while a parent is not shown. A hidden title gives up its gap too.
    m_underTitle->changeSize(0, m_titleText->isHidden() ? 0 : 4, QSizePolicy::Minimum,
                             QSizePolicy::Fixed);
    m_underHeader->changeSize(0, wide ? 24 : 8, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_content->layout()->invalidate();
}

void VaPage::resizeEvent(QResizeEvent* event)
{
    fitToWindow();
    PageScrollArea::resizeEvent(event);
}

void VaPage::showEvent(QShowEvent* event)
{
    refreshFromFrame();
    PageScrollArea::showEvent(event);
}

} // namespace pos::app
