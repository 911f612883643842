// The rows of the workspace sidebar: link and module rows in their wide and narrow forms, group
// headers and labels, and the search button. Each announces itself as a button with its
// selected or expanded state.
#pragma once

#include "pos_app/ui/tappable.h"

#include <QIcon>
#include <QString>

#include <optional>

class QVariantAnimation;

namespace pos::app {

class ThemedIcon;

// A tappable control of the rail whose selected or expanded state assistive tools hear.
class NavControl : public Tappable {
    Q_OBJECT
public:
    NavControl(std::function<void()> onTap, double radius, QWidget* parent = nullptr);
    bool isSelected() const { return m_selected; }
    // Set only for controls that open and fold something.
    std::optional<bool> expanded() const { return m_expanded; }

protected:
    void setSelected(bool selected) { m_selected = selected; }
    void setExpanded(std::optional<bool> expanded) { m_expanded = expanded; }

private:
    bool m_selected = false;
    std::optional<bool> m_expanded;
};

struct NavRowLook {
    QIcon icon;
    QIcon selectedIcon;
    QString label;
    bool selected = false;
    bool collapsed = false; // the narrow form
    std::optional<int> badge;
    bool indented = false;
    bool muted = false;
    // Under the icon in the narrow form: absent shows the label, empty shows nothing.
    std::optional<QString> compactLabel;
};

class NavRow : public NavControl {
    Q_OBJECT
public:
    NavRow(const NavRowLook& look, std::function<void()> onTap, QWidget* parent = nullptr);

    // The count on the row, empty when it shows none.
    QString badgeText() const { return m_badgeText; }
    // The text under the icon in the narrow form, empty when there is none.
    QString compactText() const { return m_compactText; }
    // Lets the selected row's tint come in, for a row that has just become the current one.
    void animateSelection();

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;

private:
    void buildNarrow(const NavRowLook& look);
    void buildWide(const NavRowLook& look);

    QString m_badgeText;
    QString m_compactText;
    double m_tint = 1.0;
};

// The head of a group that folds: its icon and label, the badge total while folded, and an
// arrow that turns when the group opens.
class GroupHeader : public NavControl {
    Q_OBJECT
public:
    GroupHeader(const QIcon& icon, const QIcon& activeIcon, const QString& label, bool open,
                bool active, std::optional<int> badgeTotal, std::function<void()> onToggle,
                QWidget* parent = nullptr);

    // Shows the group open or folded; the arrow turns and the badge follows.
    void setOpen(bool open);
    // The badge total on the header, empty when it shows none (an open group shows its counts on
    // the rows instead).
    QString badgeText() const;

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;

private:
    QWidget* m_badge = nullptr;
    QString m_badgeCount;
    class TurningArrow* m_arrow;
};

// The label of a group that never folds: its name in capitals in the wide rail, a short divider
// in the narrow one.
QWidget* makeGroupLabel(const QString& label, bool collapsed);

// The wide rail's search control: a field-like button that opens the module search.
class SearchButton : public Tappable {
    Q_OBJECT
public:
    SearchButton(const QString& text, const QString& shortcutHint, std::function<void()> onTap,
                 QWidget* parent = nullptr);

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;
};

// A round button showing one icon, for the narrow rail.
class IconButton : public Tappable {
    Q_OBJECT
public:
    IconButton(const QIcon& icon, const QString& tooltip, std::function<void()> onTap,
               QWidget* parent = nullptr);

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;
};

} // namespace pos::app
