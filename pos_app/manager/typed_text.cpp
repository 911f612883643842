// What a form sends of a typed text.
#include "pos_app/manager/typed_text.h"

#include <QString>

namespace pos::app {

std::string trimmedText(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

bool isBlank(const std::optional<std::string>& text)
{
    return !text || trimmedText(*text).empty();
}

} // namespace pos::app
