// How the shell makes a screen of another area: from the shared providers and a parent.
#pragma once

#include <functional>

class QWidget;

namespace pos::app {

class Providers;

// Builds a screen; the screen learns everything else from the shared providers.
using ScreenFactory = std::function<QWidget*(Providers& providers, QWidget* parent)>;

// The factory of a screen whose constructor is (Providers&, QWidget* parent).
template <class Screen>
QWidget* construct(Providers& providers, QWidget* parent)
{
    return new Screen(providers, parent);
}

} // namespace pos::app
