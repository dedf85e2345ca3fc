#pragma once

#include <QString>
#include <QtGlobal>

namespace almarin {

struct FontValues;
struct SettingKey;

// The settings dialog's reads of the store. A stored text that does not convert, or that
// lies outside what its control can show, gives the key's own default, so that one bad
// value never keeps the other controls from loading.
namespace stored {

bool truth(const SettingKey& key);
int code(const SettingKey& key, int lowest, int highest);
qint32 colour(const SettingKey& key);
int iconNumber(const SettingKey& key); // clamped to the icon set
double fontSize(const SettingKey& key);
QString fontName(const SettingKey& key);
FontValues font(bool diary);
FontValues defaultFont(bool diary);

// Font sizes the dialog accepts (the main window has a fixed size and must stay on the screen).
constexpr double kLargestFontSize = 72;
bool acceptableFontSize(double size);

} // namespace stored

} // namespace almarin
