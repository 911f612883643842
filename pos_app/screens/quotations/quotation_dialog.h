// One open quotation with its three actions: convert it into a paid sale, print it, cancel it.
// Shown in the quotations screen's detail pane, or opened over it as a dialog (full screen on a
// phone).
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/pos_state.h"
#include "pos_core/calendar_date.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPushButton;

namespace pos::app {

class AppLocalizations;
class Providers;
class QuotationContent;

// What the pane and the dialog share: the content, the action buttons and the roads behind
// them. A road outlives its form: the writes and what must follow them run to their end, and
// only what needs the form waits for it to be there.
class QuotationActions {
public:
    static constexpr int contentWidth = 420;

    // `today` is the day the opener judges validity on.
    QuotationActions(Providers& providers, QuotationView quotation, core::CalendarDate today);
    virtual ~QuotationActions() = default;

    void convert();
    void print();
    void cancel();

protected:
    // The widget the form is, and the one whose window stays when the form goes.
    virtual QWidget* form() = 0;
    virtual QWidget* lastingOwner() = 0;
    // Closes the form: the pane clears its selection, the dialog closes.
    virtual void closeForm() = 0;
    virtual void setFormBusy(bool busy);

    QuotationContent* makeContent(const AppLocalizations& l);
    QPushButton* makeButton(const AppLocalizations& l, const char* key);

    Providers& m_providers;
    QuotationView m_quotation;
    core::CalendarDate m_today;
    QuotationContent* m_content = nullptr;

private:
    static QCoro::Task<> convertRoad(QPointer<QWidget> form, Providers& providers,
                                     QuotationView quotation);
    static QCoro::Task<> cancelRoad(QPointer<QWidget> form, Providers& providers,
                                    QuotationView quotation);
    static QuotationActions* alive(const QPointer<QWidget>& form);

    std::vector<QPushButton*> m_buttons;
    bool m_busy = false;
};

// The pane form: beside the list, keyed by the quotation, closed by clearing the selection.
class QuotationPane : public QWidget, public QuotationActions {
    Q_OBJECT
public:
    QuotationPane(Providers& providers, QuotationView quotation, core::CalendarDate today,
                  std::function<void()> closeAction, QWidget* parent = nullptr);

protected:
    QWidget* form() override { return this; }
    QWidget* lastingOwner() override { return window(); }
    void closeForm() override;

private:
    std::function<void()> m_closeAction;
};

// The modal forms: an alert dialog on tablets and desktops, the whole window on a phone.
class QuotationDialog : public ScreenDialog, public QuotationActions {
    Q_OBJECT
public:
    QuotationDialog(QWidget* owner, Providers& providers, QuotationView quotation,
                    core::CalendarDate today, bool fullScreen);

    DialogClosed openModal() { return shownUntilClosed(); }

protected:
    QWidget* form() override { return this; }
    QWidget* lastingOwner() override { return parentWidget(); }
    void closeForm() override { accept(); }
    void setFormBusy(bool busy) override;

private:
    void arrangeDialog(const AppLocalizations& l);
    void arrangeFullScreen(const AppLocalizations& l, QWidget* owner);
};

// "Cancel quotation N?": yes, or no for Keep it and dismissal.
class CancelQuotationConfirm : public ResultDialog<bool> {
    Q_OBJECT
public:
    CancelQuotationConfirm(QWidget* owner, const QString& number);
};

} // namespace pos::app
