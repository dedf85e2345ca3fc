/*
 * Wraps libsodium's password hashing. SecretBytes holds a password's UTF-8 bytes and zeroes them
 * on destruction and before a move-assign overwrites them. HashPassword produces an Argon2id
 * string with the interactive limits. IsPasswordHash recognises such strings by prefix and length,
 * and VerifyPassword checks a password against one. sodiumReady runs the library's initialisation
 * once, and both hash calls check it first.
 */
#include "users/passwordhash.h"

#include <sodium.h>
#include <utility>

namespace almarin {

namespace {

// sodium_init() may be called any number of times, from any thread.
bool sodiumReady()
{
    // A function-local static is initialised once, even across threads. If initialisation fails,
    // hashing and verifying keep failing for the whole run.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const QString kHashPrefix = QStringLiteral(crypto_pwhash_argon2id_STRPREFIX);

} // namespace

SecretBytes::SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}

SecretBytes::~SecretBytes()
{
    wipe();
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept : m_bytes(std::move(other.m_bytes)) {}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept
{
    if (this != &other) {
        // The old bytes are zeroed before the buffer is taken over.
        wipe();
        m_bytes = std::move(other.m_bytes);
    }
    return *this;
}

void SecretBytes::wipe()
{
    // Only a buffer of our own is overwritten; toUtf8() never shares the one it makes.
    if (!m_bytes.isEmpty() && m_bytes.isDetached())
        sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size()));
    m_bytes.clear();
}

bool SecretBytes::equals(const SecretBytes& other) const
{
    // Lengths are compared first, and only equal lengths reach sodium_memcmp. Two empty passwords
    // compare equal without calling it.
    return size() == other.size() &&
           (size() == 0 || sodium_memcmp(data(), other.data(), static_cast<size_t>(size())) == 0);
}

std::optional<QString> HashPassword(const SecretBytes& password)
{
    if (!sodiumReady())
        return std::nullopt;
    // The routine writes a zero-terminated string into this fixed buffer.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), static_cast<unsigned long long>(password.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString& stored)
{
    // The buffer holds the terminating zero as well, so a hash string of ours has at most
    // crypto_pwhash_STRBYTES minus one characters.
    return stored.startsWith(kHashPrefix) && stored.size() < crypto_pwhash_STRBYTES;
}

bool VerifyPassword(const QString& hash, const SecretBytes& password)
{
    if (!IsPasswordHash(hash) || !sodiumReady())
        return false;
    const QByteArray text = hash.toLatin1(); // ends in a zero byte, as the routine expects
    return crypto_pwhash_str_verify(text.constData(), password.data(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

} // namespace almarin
