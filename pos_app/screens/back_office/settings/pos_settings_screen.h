// The business-wide till settings an owner edits: the largest discount each role may give, the
// refund amount above which a manager approves, and how long a quotation stays valid.
#pragma once

#include "pos_app/screens/back_office/settings/pos_settings_texts.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QPushButton;

namespace pos::app {

class FormField;
class Providers;
class ScreenWrite;

class PosSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PosSettingsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    // The form of the texts: filled from the first answer, then kept as typed, also when the
    // page loads again.
    QWidget* form(const PosSettingsTexts& loaded);
    QCoro::Task<> save();

    Providers& m_providers;
    std::optional<PosSettingsTexts> m_typed;
    // What the server holds as far as this screen knows: the first answer, then each save.
    std::optional<PosSettingsTexts> m_saved;
    QPointer<FormField> m_threshold;
    QPointer<FormField> m_days;
    QPointer<QPushButton> m_save;
    ScreenWrite* m_write;
};

} // namespace pos::app
