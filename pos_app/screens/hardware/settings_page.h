// The frame of a device settings page: its title above a scrolling column that keeps to the
// start side and stops growing at a readable width; the page shows its state again, texts
// included, whenever the language changes.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace pos::app {

class ThemedText;

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxColumnWidth = 720;

    explicit SettingsPage(QWidget* parent = nullptr);

protected:
    // Shows the page's state with the texts of the current language.
    virtual void refresh() = 0;

    void setTitle(const QString& title);
    // Where the page's rows go, top to bottom.
    QVBoxLayout* column() const { return m_column; }
    void changeEvent(QEvent* event) override;

private:
    ThemedText* m_title;
    QVBoxLayout* m_column;
};

} // namespace pos::app
