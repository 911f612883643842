// The one way a back-office screen shows server data: it waits for the back-office client, runs
// one load, and shows a spinner while it runs, the problem panel when it fails and the screen's
// content once it has a value.
#pragma once

#include "pos_app/screens/back_office/kit/kept_place.h"
#include "pos_app/screens/back_office/kit/manager_read.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;
class QToolButton;

namespace pos::app {

class Providers;

class ManagerLoaderBase : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, problem, content };
    Shown shown() const { return m_shown; }
    // Whether a load runs whose outcome is not shown yet.
    bool loading() const { return m_loading; }

    // Loads again in place: what is shown stays until the new outcome, and the answer of an
    // earlier load that comes after it is dropped.
    void reload();
    // Starts over after a write: the spinner until the fresh outcome, which shows where the
    // person was on the content before.
    void restart();
    // Starts over for another question (a filter changed): the spinner, then the fresh outcome
    // from its top, as a new loader would show it.
    void restartAtTop();
    // The reload for content and buttons; it does nothing once the loader is gone.
    std::function<void()> reloader();
    // The person's refresh (F5, the "Reload" button): asks `mayRefresh` first when one is set,
    // which answers true to reload at once; answering false it keeps what is shown, and may
    // reload later itself (after a question).
    void refresh();
    void setRefreshCheck(std::function<bool()> mayRefresh);

    // Where the person is on the content shown (none while it loads or failed), for a loader
    // that takes this one's place or a later reload of this one; `keepPlace` gives such a place
    // to the next content this loader shows, over where the person is on the content it replaces.
    std::optional<KeptPlace> placeShown() const;
    void keepPlace(KeptPlace place);

signals:
    // The outcome of the current load is shown: the content, the problem panel, or the spinner
    // of a load that gave no value.
    void settled();

protected:
    using ErasedValue = std::shared_ptr<const void>;
    using ErasedLoad = ManagerRead<ErasedValue>;
    using ErasedBuild = std::function<QWidget*(const void* value, std::function<void()> reload)>;

    // Starts the first load at once.
    ManagerLoaderBase(Providers& providers, ErasedLoad load, ErasedBuild build, QWidget* parent);

private:
    void start();
    QCoro::Task<> run();
    void showOutcome(const ErasedValue& value, std::exception_ptr error);
    void replaceOutcome(QWidget* outcome, Shown shown);

    // The content of `value`; a failure to build it (an answer of the wrong shape) is the load's.
    QWidget* builtContent(const ErasedValue& value, std::exception_ptr& error);

    Providers& m_providers;
    ErasedLoad m_load;
    ErasedBuild m_build;
    std::function<bool()> m_mayRefresh;
    QStackedLayout* m_layout;
    QWidget* m_spinner;
    QWidget* m_outcome = nullptr;
    Shown m_shown = Shown::loading;
    // Where the person was on the content last shown, until the next content takes it over.
    std::optional<KeptPlace> m_kept;
    NewestRead* m_reads;
    bool m_loading = false;
};

// `load` answers the value, or none to keep the spinner; `build` makes the content of a value.
template <class T>
class ManagerLoader : public ManagerLoaderBase {
public:
    using Load = std::function<QCoro::Task<std::optional<T>>(const ManagerApi& api)>;
    using Build = std::function<QWidget*(const T& value, std::function<void()> reload)>;

    ManagerLoader(Providers& providers, Load load, Build build, QWidget* parent = nullptr)
        : ManagerLoaderBase(providers, erased(std::move(load)), erased(std::move(build)), parent)
    {
    }

private:
    // The load travels into the frame by value: a loader deleted mid-load takes no capture with it.
    static QCoro::Task<ErasedValue> loadErased(Load load, const ManagerApi& api)
    {
        std::optional<T> value = co_await load(api);
        if (!value)
            co_return ErasedValue();
        co_return std::make_shared<const T>(std::move(*value));
    }
    static ErasedLoad erased(Load load)
    {
        return [load = std::move(load)](const ManagerApi& api) { return loadErased(load, api); };
    }
    static ErasedBuild erased(Build build)
    {
        return [build = std::move(build)](const void* value, std::function<void()> reload) {
            return build(*static_cast<const T*>(value), std::move(reload));
        };
    }
};

// The refresh action of a loaded screen: an icon button "Reload" ("manager-reload"). The loader
// answers the refresh key (F5) itself; both go through its refresh check.
QToolButton* reloadButton(ManagerLoaderBase* loader, QWidget* parent = nullptr);

} // namespace pos::app
