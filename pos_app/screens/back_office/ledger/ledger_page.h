// A ledger screen: the back-office page frame, whose texts are set again and whose loaders load
// again when the language changes.
#pragma once

#include "pos_app/screens/common/page_frame.h"

#include <QWidget>

namespace pos::app {

class LedgerPage : public QWidget {
    Q_OBJECT
public:
    explicit LedgerPage(QWidget* parent = nullptr);

protected:
    void setTitle(const QString& title);
    // A button at the title row's end, in the order added.
    void addAction(QWidget* action);
    // Where the body goes, top to bottom.
    QVBoxLayout* body() const { return m_frame.body; }
    // Sets the texts of the current language; called by the language change.
    virtual void retranslate() {}
    void changeEvent(QEvent* event) override;

private:
    PageFrame m_frame;
};

} // namespace pos::app
