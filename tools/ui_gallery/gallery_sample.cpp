// The gallery's sample container view.
#include "tools/ui_gallery/gallery_sample.h"

#include "pos_app/state/hardware_state.h"
#include "pos_app/state/pos_services.h"

#include <QDialog>
#include <QLocale>
#include <QVBoxLayout>

#include <map>
#include <stdexcept>

namespace pos::gallery {

namespace {

// Gives gallery views a provider container cut off from the machine, and turns dialogs into plain
// widgets that can sit on a canvas. A Sample owns its container and takes one view through hold,
// while the dialogs that are not held borrow their language from a shared owner widget kept per
// language.
class SampleSettings : public app::HardwareSettingsNotifier {
public:
    QCoro::Task<app::HardwareSettings> build() override { co_return app::HardwareSettings{}; }
};

} // namespace

QWidget* dialogOwner(Language language)
{
    static std::map<Language, std::unique_ptr<QWidget>> owners;
    auto& made = owners[language];
    if (!made) {
        made = std::make_unique<QWidget>();
        made->setLocale(localeOf(language));
    }
    return made.get();
}

QWidget* embedded(QDialog* dialog, Language language)
{
    dialog->setParent(nullptr);
    dialog->setWindowFlags(Qt::Widget);
    dialog->setLocale(localeOf(language));
    return dialog;
}

void offTheMachine(app::Providers& providers)
{
    providers.overrideWith(app::posServicesProvider,
                           app::FutureProvider<std::shared_ptr<app::PosServices>>(
                               [](app::Ref) -> QCoro::Task<std::shared_ptr<app::PosServices>> {
                                   // The co_return after the throw is never reached, but it makes
                                   // the lambda a coroutine, so the error arrives through the task
                                   // and not at the call.
                                   throw std::runtime_error("no services in the gallery");
                                   co_return std::shared_ptr<app::PosServices>();
                               }));
    providers.overrideWith(app::hardwareSettingsProvider,
                           app::AsyncNotifierProvider<app::HardwareSettingsNotifier>(
                               [] { return std::make_unique<SampleSettings>(); }));
}

Sample::Sample(Language language) : m_providers(std::make_unique<app::Providers>())
{
    const QLocale locale = localeOf(language);
    setLocale(locale);
    QLocale::setDefault(locale);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    offTheMachine(*m_providers);
}

Sample::~Sample()
{
    // The views go first: members are destroyed before the QWidget base deletes its children, so a
    // view left to the base would outlive the container it refers to.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QWidget* Sample::hold(QWidget* view)
{
    layout()->addWidget(view);
    return this;
}

} // namespace pos::gallery
