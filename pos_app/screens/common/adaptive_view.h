// A till view that arranges itself for the phone, tablet or desktop layout of its window and
// arranges itself again whenever the window crosses into another layout or the language changes.
#pragma once

#include "pos_app/screens/common/window_layout.h"
#include "pos_app/state/providers.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace pos::app {

// Hides `widget` now and deletes it later: a view rebuilt from the handler of one of its own
// controls must not delete that control under it.
void retire(QWidget* widget);

class AdaptiveView : public QWidget {
    Q_OBJECT
public:
    explicit AdaptiveView(Providers& providers, QWidget* parent = nullptr);

    // The layout the view is arranged for now.
    const WindowLayout& windowLayout() const { return m_layout; }

protected:
    // Builds the view's content for `layout`, replacing what was there. Called once the view
    // is first shown and again after every change of layout; state the content shows must live
    // in the view, not in the widgets.
    virtual void arrange(const WindowLayout& layout) = 0;
    // Arranges again for the current layout, as after a change of its data.
    void rearrange();

    Providers& providers() const { return m_providers; }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    Providers& m_providers;
    Subscription m_settings;
    QPointer<QWidget> m_window;
    WindowLayout m_layout;
    bool m_arranged = false;
};

} // namespace pos::app
