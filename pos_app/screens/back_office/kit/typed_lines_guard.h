// A form holding lines or values the person typed is not thrown away by a refresh (F5, "Reload"),
// a back request or another place chosen (the sidebar) without a question, and none of them
// happens while the form's write runs: the write would be recorded with nobody left to see its
// answer.
#pragma once

#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/screen_write.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace pos::app {

class Providers;

// Guards the form on `screen`: `loader` is the one whose refresh rebuilds it (none when only
// back requests matter); `writing` says whether the form's write runs, `holdsTyped` whether it
// holds typed lines or values. The question "Discard the lines you typed?" answers Discard or
// Keep; Keep changes nothing. A failure of the question is logged and told (startTask, with
// `providers`).
void guardTypedLines(QWidget* screen, Providers& providers, ManagerLoaderBase* loader,
                     std::function<bool()> writing, std::function<bool()> holdsTyped);
// The same for a form whose write is `write`.
void guardTypedLines(QWidget* screen, Providers& providers, ManagerLoaderBase* loader,
                     const ScreenWrite* write, std::function<bool()> holdsTyped);

// The same for a `Form` that `loader` shows as its content, with `holdsLines()` and `write()`.
template <class Form>
void guardTypedForm(QWidget* screen, Providers& providers, ManagerLoaderBase* loader)
{
    const auto form = [shown = QPointer(loader)]() -> const Form* {
        return shown ? shown->template findChild<Form*>() : nullptr;
    };
    guardTypedLines(
        screen, providers, loader,
        [form] {
            const Form* shown = form();
            return shown && shown->write()->running();
        },
        [form] {
            const Form* shown = form();
            return shown && shown->holdsLines();
        });
}

} // namespace pos::app
