// Whether a page is the one a person is working on: what keys and scans go to while it is.
#pragma once

class QWidget;

namespace pos::app {

// `widget` is shown, stands on the top page of every page stack around it, and no dialog, modal
// window, menu or pop-up is open over its window.
bool isCurrentPage(const QWidget* widget);

} // namespace pos::app
