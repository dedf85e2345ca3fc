#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace almarin {

// The bytes of a typed password (UTF-8). They are overwritten with zeros when the object
// goes away, so that no copy of the password is left behind in freed memory.
class SecretBytes
{
  public:
    SecretBytes() = default;
    explicit SecretBytes(const QString& text);
    ~SecretBytes();
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const char* data() const { return m_bytes.constData(); }
    qsizetype size() const { return m_bytes.size(); }
    bool equals(const SecretBytes& other) const; // in time that does not depend on the bytes

  private:
    void wipe();
    QByteArray m_bytes;
};

// The Argon2id hash string of a password with the interactive limits ("$argon2id$v=19$m=…").
// No value when the hash could not be made (not enough memory).
std::optional<QString> HashPassword(const SecretBytes& password);

// Whether a stored text is a hash string of ours; anything else is an older installation's
// password as typed.
bool IsPasswordHash(const QString& stored);

// Whether the password matches the hash string.
bool VerifyPassword(const QString& hash, const SecretBytes& password);

} // namespace almarin
