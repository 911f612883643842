// The question before a write that needs a reason (a void, a reversal, a reopening).
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace pos::app {

// A Write's `first`: asks `question` (askText, its closing button worded `dismiss` when given)
// and keeps the trimmed answer in `reason` for the call; cancelled or blank, nothing is sent.
std::function<QCoro::Task<bool>()> reasonFirst(QWidget* screen, QString question,
                                               std::shared_ptr<std::string> reason,
                                               std::optional<QString> dismiss = std::nullopt);

} // namespace pos::app
