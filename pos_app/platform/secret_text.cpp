#include "pos_app/platform/secret_text.h"

#include <openssl/crypto.h>

#include <utility>

namespace pos::app {

namespace {

// The whole buffer, also past the text's end: a shorter text may have replaced a longer one.
void wipeString(std::string& text)
{
    text.resize(text.capacity()); // within the capacity: the buffer stays where it is
    wipeBytes(text.data(), text.size());
    text.clear();
}

} // namespace

void wipeBytes(void* bytes, std::size_t size)
{
    if (size > 0)
        OPENSSL_cleanse(bytes, size);
}

SecretText::SecretText(std::string&& text) : m_text(std::move(text))
{
    // A short text sits inside the string object itself and was copied, not moved.
    wipeString(text);
}

SecretText::SecretText(SecretText&& other) noexcept : SecretText(std::move(other.m_text))
{
}

SecretText& SecretText::operator=(SecretText&& other) noexcept
{
    if (this != &other) {
        wipe();
        m_text = std::move(other.m_text);
        wipeString(other.m_text);
    }
    return *this;
}

SecretText::~SecretText()
{
    wipe();
}

void SecretText::wipe()
{
    wipeString(m_text);
}

} // namespace pos::app
