// The confirm, ask-text and choose-one dialogs.
#include "pos_app/screens/back_office/kit/kit_dialogs.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Each dialog here is a ResultDialog whose buttons either finish with a value or reject. The
// coroutines at the end create one, wait for run() and turn its optional answer into what callers
// use: a plain bool for a confirmation, an optional text or key for the others. Callers therefore
// handle no dialog object themselves. The width is shared so that the three questions look alike.
constexpr int questionWidth = 380;

} // namespace

ConfirmDialog::ConfirmDialog(QWidget* owner, const QString& question, const ConfirmWords& words)
    : ResultDialog(owner, QString(), questionWidth)
{
    auto* text =
        new ThemedText(question, TextRole::bodyLarge, ColorRef::role(&ColorScheme::onSurface));
    text->setObjectName(QStringLiteral("confirm-question"));
    // A question is read whole, on as many lines as it takes.
    text->setMaxLines(0);
    content()->addWidget(text);
    // The safe button is added first and takes the focus in the same statement, through the button
    // addAction returns.
    addAction(words.no, "confirm-cancel", false, [this] { reject(); })->setFocus();
    addAction(words.yes, "confirm-yes", true, [this] { finish(true); });
}

AskTextDialog::AskTextDialog(QWidget* owner, const QString& question,
                             const std::optional<QString>& dismiss)
    : ResultDialog(owner, question, questionWidth)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("ask-text"));
    // The question stands in the title, away from the field, so the field carries it as its
    // accessible name for screen readers.
    field->setAccessibleName(question);
    content()->addWidget(field);
    // Enter and the confirm button share this one handler, so both trim the text the same way.
    const auto confirm = [this, field] { finish(field->text().trimmed()); };
    onEnter(field, confirm);
    addAction(dismiss.value_or(l.cancel()), "ask-cancel", false, [this] { reject(); });
    addAction(l.accConfirm(), "ask-confirm", true, confirm);
    field->setFocus();
}

ChooseOneDialog::ChooseOneDialog(QWidget* owner, const QString& title,
                                 const std::vector<Choice>& choices, std::optional<int> cutShortAt)
    : ResultDialog(owner, title, questionWidth)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    content()->setSpacing(4);
    for (const Choice& choice : choices) {
        QPushButton* entry = themedButton(QStringLiteral("choose-") + choice.key, choice.label,
                                          ButtonLook::outlined);
        // The key is copied into the handler because `choice` refers to the caller's list, which
        // need not outlive this constructor.
        connect(entry, &QPushButton::clicked, this, [this, key = choice.key] { finish(key); });
        content()->addWidget(entry);
    }
    if (cutShortAt)
        content()->addWidget(firstPageNote(l, *cutShortAt));
    addAction(l.cancel(), "choose-cancel", false, [this] { reject(); });
}

QCoro::Task<bool> confirmDialog(QWidget* owner, QString question, ConfirmWords words)
{
    const auto answer = co_await (new ConfirmDialog(owner, question, words))->run();
    // The dialog finishes only with true, so a false here comes from an empty answer.
    co_return answer.value_or(false);
}

QCoro::Task<std::optional<QString>> askText(QWidget* owner, QString question,
                                            std::optional<QString> dismiss)
{
    auto answer = co_await (new AskTextDialog(owner, question, dismiss))->run();
    // Blanks alone, such as "   ", were trimmed to an empty text by the dialog; they become none
    // here, so callers have one case for no answer.
    if (answer && answer->isEmpty())
        co_return std::nullopt;
    co_return answer;
}

QCoro::Task<std::optional<QString>>
chooseOne(QWidget* owner, QString title, std::vector<Choice> choices, std::optional<int> cutShortAt)
{
    co_return co_await (new ChooseOneDialog(owner, title, choices, cutShortAt))->run();
}

} // namespace pos::app
