// The reason asked before a write.
#include "pos_app/screens/back_office/kit/reason_first.h"

#include "pos_app/screens/back_office/kit/kit_dialogs.h"

namespace pos::app {

std::function<QCoro::Task<bool>()> reasonFirst(QWidget* screen, QString question,
                                               std::shared_ptr<std::string> reason,
                                               std::optional<QString> dismiss)
{
    // The captures live in the returned function, which must therefore be kept until the coroutine
    // it started has finished.
    return [screen, question, reason, dismiss]() -> QCoro::Task<bool> {
        const auto typed = co_await askText(screen, question, dismiss);
        // Without an answer `reason` keeps what it held before, and false tells the caller to stop
        // before the write.
        if (!typed)
            co_return false;
        *reason = typed->toStdString();
        co_return true;
    };
}

} // namespace pos::app
