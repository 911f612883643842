// The small questions of the back-office screens: yes or no, one text, one of a few choices.
#pragma once

#include "pos_app/screens/back_office/kit/confirm_words.h"
#include "pos_app/screens/common/screen_dialog.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QWidget;

namespace pos::app {

// One entry of a choice: the key answered and the label shown.
struct Choice {
    QString key;
    QString label;
};

// A question without a title: `no` ("confirm-cancel") or `yes` ("confirm-yes"). The focus
// starts on `no`, so an Enter pressed out of habit keeps things as they are.
class ConfirmDialog : public ResultDialog<bool> {
    Q_OBJECT
public:
    ConfirmDialog(QWidget* owner, const QString& question, const ConfirmWords& words);
};

// The question as the title over one empty field ("ask-text"), focused at once.
class AskTextDialog : public ResultDialog<QString> {
    Q_OBJECT
public:
    AskTextDialog(QWidget* owner, const QString& question,
                  const std::optional<QString>& dismiss = std::nullopt);
};

// One button per entry ("choose-<key>") and Cancel.
class ChooseOneDialog : public ResultDialog<QString> {
    Q_OBJECT
public:
    ChooseOneDialog(QWidget* owner, const QString& title, const std::vector<Choice>& choices,
                    std::optional<int> cutShortAt = std::nullopt);
};

// True only when `words.yes` ("confirm-yes") was pressed; `words.no` and dismissal answer false.
QCoro::Task<bool> confirmDialog(QWidget* owner, QString question, ConfirmWords words);

// The text typed into the one field ("ask-text"), trimmed; none when cancelled, dismissed or
// left blank. `dismiss` words the closing button otherwise than "Cancel", for a question about
// a void, which some languages write with the verb of cancel.
QCoro::Task<std::optional<QString>> askText(QWidget* owner, QString question,
                                            std::optional<QString> dismiss = std::nullopt);

// The key of the entry pressed ("choose-<key>"); none when cancelled or dismissed. With
// `cutShortAt` (see cutShortAt in paging.h) the entries come from a list read only in part, and
// the first-page note under them says so.
QCoro::Task<std::optional<QString>> chooseOne(QWidget* owner, QString title,
                                              std::vector<Choice> choices,
                                              std::optional<int> cutShortAt = std::nullopt);

} // namespace pos::app
