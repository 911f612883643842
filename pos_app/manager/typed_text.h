// What a form sends of a typed text: names, e-mails and codes without surrounding white space.
#pragma once

#include <optional>
#include <string>

namespace pos::app {

// Without leading and trailing white space of any script (what QString::trimmed removes).
std::string trimmedText(const std::string& text);

// Absent, empty or only white space.
bool isBlank(const std::optional<std::string>& text);

} // namespace pos::app
