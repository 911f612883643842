// The frame of a ledger screen: the title after the back arrow, the screen's actions at the
// title row's end, and its body under them filling the rest of the page. When the language
// changes the texts are set again and the screen's loaders load again.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace pos::app {

class ThemedText;

class LedgerPage : public QWidget {
    Q_OBJECT
public:
    explicit LedgerPage(QWidget* parent = nullptr);

protected:
    void setTitle(const QString& title);
    // A button at the title row's end, in the order added.
    void addAction(QWidget* action);
    // Where the body goes, top to bottom.
    QVBoxLayout* body() const { return m_body; }
    // Sets the texts of the current language; called by the language change.
    virtual void retranslate() {}
    void changeEvent(QEvent* event) override;

private:
    ThemedText* m_title;
    QHBoxLayout* m_actions;
    QVBoxLayout* m_body;
};

// `content` in a frameless vertical scroll, padded as a page's body.
QWidget* scrolledBody(QWidget* content);

} // namespace pos::app
