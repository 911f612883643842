// The workspace sidebar: a rail at the start edge listing the dashboard, the modules by group, the
// footer links and the toggle that collapses the rail to icons. Built by the app shell, which
// hands it its inputs again whenever they change.
#pragma once

#include "pos_app/shell/business_modules.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace pos::app {

class GroupHeader;
class Providers;

struct SidebarLink {
    QIcon icon;
    QString id;
    QString path;
    QIcon selectedIcon;
    QString title;
};

struct SidebarInputs {
    std::optional<SidebarLink> dashboard; // absent when the dashboard is not shown
    std::vector<BusinessModule> modules;
    std::vector<SidebarLink> footer;
    QString currentPath;
    bool collapsed = false;
    std::function<void(const QString& path)> navigate;
};

class WorkspaceSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int expandedWidth = 264;
    static constexpr int collapsedWidth = 88;
    // How far a chosen row brought into sight stands from the list's edge.
    static constexpr int chosenRowMargin = 8;

    // The group state and the toggle's choice live in `providers`' sidebar providers.
    WorkspaceSidebar(Providers& providers, SidebarInputs inputs, QWidget* parent = nullptr);
    ~WorkspaceSidebar() override;

    // Builds the rail again; a change of the collapsed flag animates the width.
    void setInputs(SidebarInputs inputs);
    const SidebarInputs& inputs() const { return m_inputs; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct FoldingGroup {
        GroupHeader* header;
        QWidget* rows;
        QObject* motion = nullptr;
    };

    void rebuild();
    QWidget* buildContent();
    void addGroup(QVBoxLayout* list, BusinessGroup group,
                  const std::vector<BusinessModule>& members, bool active);
    void addFoldingGroup(QVBoxLayout* list, BusinessGroup group,
                         const std::vector<BusinessModule>& members, bool active);
    QWidget* moduleRow(const BusinessModule& module);
    QWidget* linkRow(const SidebarLink& link);
    QWidget* toggleRow();
    void showFoldedMenu(QWidget* row, BusinessGroup group,
                        const std::vector<BusinessModule>& members);
    void followGroups();
    void fold(FoldingGroup& folding, bool open);
    void placeContent();
    std::optional<BusinessGroup> activeGroup() const;
    std::optional<BusinessGroup> groupOf(const QString& path) const;
    // Navigates to `path`, leaving the rail's place to the rail of the page it opens.
    void go(const QString& path);
    bool groupOpen(BusinessGroup group) const;
    void openSearch();

    Providers& m_providers;
    SidebarInputs m_inputs;
    QWidget* m_content = nullptr;
    QObject* m_widthMotion = nullptr;
    std::map<BusinessGroup, FoldingGroup> m_folding;
    struct Listening;
    std::unique_ptr<Listening> m_listening;
};

} // namespace pos::app
