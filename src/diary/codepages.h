#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace almarin {

// The 8-bit code pages of dBASE tables. Bytes 0x00-0x7F are ASCII in all of them.
enum class CodePage { Cp437, Cp850, Cp852, Cp1250, Cp1252 };

// The code page that a table's language-driver byte (offset 29) names; unknown bytes,
// 0 included, mean CP1250.
CodePage codePageForLanguageDriver(quint8 languageDriver);
QString codePageName(CodePage page);

QString decodeText(CodePage page, const char* data, int length);
// The 256 characters of a code page's bytes; with `lowerCase` each lower-cased as
// QString::toLower() does (a character whose lower case is not one character keeps it).
// For decoding many texts without making a QString of each.
const char16_t* characterTable(CodePage page, bool lowerCase = false);
// Encodes a text byte for byte. Returns false when a character has no byte in the
// code page; `badIndex` then tells which.
bool encodeText(CodePage page, QStringView text, QByteArray* out, int* badIndex = nullptr);

namespace codepages {
// The characters of bytes 0x80-0xFF (codepagetables.cpp, generated).
extern const char16_t kCp437High[128];
extern const char16_t kCp850High[128];
extern const char16_t kCp852High[128];
extern const char16_t kCp1250High[128];
extern const char16_t kCp1252High[128];
} // namespace codepages

} // namespace almarin
