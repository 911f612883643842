// The ways to reach support from any screen: the floating chat button, the entry of a list and
// the app bar's action. Each hides, taking no space, while the support settings hold no link.
#pragma once

#include "pos_app/state/providers.h"
#include "pos_app/ui/tappable.h"

#include <QAbstractButton>
#include <QToolButton>
#include <qcoro/qcorotask.h>

namespace pos::app {

// Opens the support link with the system; when it cannot, shows the dialog
// "support-unavailable" with the chat number and a button that copies it.
QCoro::Task<> openSupport(QWidget* context, Providers& providers);

// The floating button's distance from the window's start edge and from its bottom.
struct SupportPlacement {
    int start;
    int bottom;
    bool operator==(const SupportPlacement&) const = default;
};
SupportPlacement supportButtonPlacement(int windowWidth, int bottomInset,
                                        std::optional<bool> sidebarCollapsedChoice);

// A circular chat button that places itself in the lower start corner of its parent.
class SupportButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int diameter = 48;
    static constexpr quint32 chatGreen = 0xFF25D366;

    explicit SupportButton(Providers& providers, QWidget* parent = nullptr);
    // The system's bottom inset (a bar over the window's bottom edge).
    void setBottomInset(int inset);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void place();

    Providers& m_providers;
    Subscription m_settings;
    Subscription m_sidebar;
    int m_bottomInset = 0;
};

// The support entry of a list: the support-agent icon, the label and a chevron.
class SupportTile : public Tappable {
    Q_OBJECT
public:
    SupportTile(Providers& providers, bool padded, QWidget* parent = nullptr);

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;
    void changeEvent(QEvent* event) override;

private:
    void follow();

    Providers& m_providers;
    Subscription m_settings;
};

// The app bar's support action: an icon button with the label as its tooltip.
class SupportAction : public QToolButton {
    Q_OBJECT
public:
    explicit SupportAction(Providers& providers, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    Providers& m_providers;
    Subscription m_settings;
};

} // namespace pos::app
