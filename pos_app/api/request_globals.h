// The app version and UI locale every server request reports in its headers.
#pragma once

#include <QString>

#include <optional>

namespace pos::app {

// Process-wide texts that every server request reports in its headers. Both start unset;
// while one is unset its header is left out. Read and written on the UI thread only.

// The version this build reports: the entry point's "X-App-Version" and the account sign-in's
// device description.
inline constexpr const char* releaseVersion = "2.3.1+233";

// "X-App-Version": set once by the entry point.
std::optional<QString> appVersion();
void setAppVersion(std::optional<QString> version);

// "X-Locale": the UI locale in use, such as "en"; set whenever the root view is built.
std::optional<QString> requestLocale();
void setRequestLocale(std::optional<QString> locale);

} // namespace pos::app
