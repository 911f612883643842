// Finding a back-office module by typing part of its name, help or group (moduleMatches): the
// dialog that jumps to the first hit, and the Ctrl+K (Meta+K) shortcut that opens it.
#pragma once

#include "pos_app/shell/business_modules.h"

#include <QStringView>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace pos::app {

// The dialog over the window: a search field and the hits grouped under their group's label.
// It closes itself, emitting `chosen` with a module's path or `dismissed`.
class ModuleSearchDialog : public QWidget {
    Q_OBJECT
public:
    ModuleSearchDialog(std::vector<BusinessModule> modules, QWidget* window);

    static constexpr int maxWidth = 560;
    static constexpr int maxHeight = 520;
    static constexpr int windowMargin = 16;

    QWidget* card() const { return m_card; }
    // The ids of the hits shown, in order.
    QStringList hitIds() const;

signals:
    void chosen(const QString& path);
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showHits();
    // What Enter opens: the first hit named by the query, else the first hit; none without hits.
    const BusinessModule* bestHit() const;
    void place();
    void choose(const QString& path);
    void dismiss();

    std::vector<BusinessModule> m_modules;
    std::vector<const BusinessModule*> m_hits;
    QWidget* m_card;
    QLineEdit* m_field;
    QWidget* m_results;
    QVBoxLayout* m_resultsLayout;
};

// Shows the dialog over `context`'s window; a chosen module's path goes to `navigate`, a dismissed
// dialog does nothing. Returns at once; the dialog deletes itself when it closes. While one is
// open, that one is returned and nothing new is shown.
ModuleSearchDialog* showModuleSearch(QWidget* context, std::vector<BusinessModule> modules,
                                     std::function<void(const QString& path)> navigate);

// Holds `child` and calls `onOpen` on Ctrl+K or Meta+K (without Shift or Alt, held-down repeats
// included) while the keyboard focus is anywhere inside it.
class ModuleSearchShortcut : public QWidget {
    Q_OBJECT
public:
    ModuleSearchShortcut(std::function<void()> onOpen, QWidget* child, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onOpen;
};

} // namespace pos::app
