// The customer display window's own screen: the cart as the customer sees it, or a welcome.
#pragma once

#include "pos_app/l10n/customer_display_language.h"
#include "pos_app/platform/method_channel.h"
#include "pos_app/theme/branding.h"
#include "pos_core/customer_display_cart.h"

#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace pos::app {

class SecondaryWindow;

// Whether a window argument text marks the customer display window.
bool isCustomerDisplayWindow(const QString& argument);

// Starts CustomerDisplayApp in the window when its argument asks for it; false otherwise.
bool runCustomerDisplayIfAsked(SecondaryWindow& window);

// Draws one display state, or the welcome when there is none. The lines sit at the bottom, so the
// newest stay in view.
class CustomerDisplayView : public QWidget {
    Q_OBJECT
public:
    explicit CustomerDisplayView(const Branding& branding, QWidget* parent = nullptr);

    void setState(const std::optional<core::ShownDisplayState>& state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QWidget* makeLine(const core::ShownDisplayLine& line);

    std::optional<core::ShownDisplayState> m_state;
    QStackedLayout* m_pages = nullptr;
    QLabel* m_welcome = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_lines = nullptr;
    QLabel* m_totalLabel = nullptr;
    QLabel* m_total = nullptr;
};

// The display window's app: answers "ping" and "show" on the window's channel and keeps the last
// state shown. It knows nothing but what "show" brings.
class CustomerDisplayApp : public QWidget {
    Q_OBJECT
public:
    // `language` is a supported language code.
    CustomerDisplayApp(SecondaryWindow& window, const Branding& branding, const QString& language);

    const std::optional<ChannelValue>& state() const { return m_state; }
    CustomerDisplayView& view() const { return *m_view; }

private:
    ChannelValue answer(const QString& method, const ChannelValue& argument);

    std::optional<ChannelValue> m_state;
    CustomerDisplayView* m_view = nullptr;
};

} // namespace pos::app
