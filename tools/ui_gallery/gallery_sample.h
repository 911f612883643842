// A gallery view over a provider container of its own, in the block's language, and the
// providers that give one fixed value.
#pragma once

#include "pos_app/state/providers.h"
#include "tools/ui_gallery/gallery_blocks.h"

#include <QWidget>

#include <memory>

class QDialog;

namespace pos::gallery {

// The owner a dialog takes its language from; it lives as long as the gallery.
QWidget* dialogOwner(Language language);
// The dialog as a plain widget of the canvas, so it is drawn with the rest.
QWidget* embedded(QDialog* dialog, Language language);

template <class T>
app::StreamProvider<T> fixed(T value)
{
    return app::StreamProvider<T>([value](app::Ref, app::StreamSink<T> sink) -> QCoro::Task<> {
        sink.add(value);
        co_return;
    });
}

// Makes `providers` a gallery container: the services of this machine are out of reach (a block
// that asks for them gets an error, never the till's database in the data folder, whose opening
// would run on after the block has gone), and the hardware settings are the defaults.
void offTheMachine(app::Providers& providers);

// The window-sized view over a container of its own; the container lives as long as the view.
// The hardware settings are the defaults, so the till layouts follow the width alone.
class Sample : public QWidget {
public:
    explicit Sample(Language language);
    ~Sample() override;

    app::Providers& providers() { return *m_providers; }
    QWidget* hold(QWidget* view);

private:
    std::unique_ptr<app::Providers> m_providers;
};

} // namespace pos::gallery
