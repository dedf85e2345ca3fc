/*
 * Turns the texts kept in the settings store into typed values for the settings dialog. Each
 * reader converts what key.read() returns and checks that the value fits what a control can show.
 * If not, it converts the key's default text, and if that fails too it uses a fixed value. font
 * and defaultFont gather the font values for either the diary or the other text from their own
 * keys.
 */
#include "settings/storedvalues.h"

#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "platform/colours.h"
#include "settings/fset.h"
#include "settings/iconset.h"

namespace almarin::stored {

namespace {

QString defaultOf(const SettingKey& key)
{
    return QString::fromUtf8(key.defaultValue);
}

bool colourShowable(qint32 value)
{
    return platform::colourFromValue(value).isValid();
}

} // namespace

bool truth(const SettingKey& key)
{
    // A stored text that is no boolean falls back to the default, and an unreadable default gives
    // false.
    if (const auto value = settingToBool(key.read()))
        return *value;
    return settingToBool(defaultOf(key)).value_or(false);
}

int code(const SettingKey& key, int lowest, int highest)
{
    const auto value = settingToInt(key.read());
    // Example with lowest 0 and highest 2: a stored "5" gives the default. The default is not
    // range-checked, and a default that does not convert gives lowest.
    if (value && *value >= lowest && *value <= highest)
        return *value;
    return settingToInt(defaultOf(key)).value_or(lowest);
}

qint32 colour(const SettingKey& key)
{
    const auto value = settingToColourValue(key.read());
    if (value && colourShowable(*value))
        return *value;
    // A value that converts but that platform::colourFromValue cannot make valid also falls back
    // to the default, then to kButtonFace.
    return settingToColourValue(defaultOf(key)).value_or(platform::kButtonFace);
}

int iconNumber(const SettingKey& key)
{
    const auto value = settingToInt(key.read());
    // Unlike code(), a stored number out of range is clamped rather than replaced. With 13 icons,
    // 20 gives 13 and 0 gives 1. Only text that is no number uses the default.
    const int number = value ? *value : settingToInt(defaultOf(key)).value_or(1);
    return qBound(1, number, IconCount());
}

bool write(const SettingKey& key, const QString& value, QString* error)
{
    // error must point to a string. It is filled only on failure, with the key's name and section.
    if (key.write(value))
        return true;
    *error = QStringLiteral("Nastavení \"%1\" (%2) se nepodařilo uložit.")
                 .arg(QString::fromUtf8(key.key), QString::fromUtf8(key.section));
    return false;
}

bool acceptableFontSize(double size)
{
    return size >= 1 && size <= kLargestFontSize;
}

double fontSize(const SettingKey& key)
{
    const auto value = settingToDouble(key.read());
    if (value && acceptableFontSize(*value))
        return *value;
    // A size of 0 or 100 gives the default, and an unreadable default gives 8.
    return settingToDouble(defaultOf(key)).value_or(8);
}

QString fontName(const SettingKey& key)
{
    const QString name = key.read().trimmed();
    // A blank or all-space name gives the default name.
    return name.isEmpty() ? defaultOf(key) : name;
}

FontValues font(bool diary)
{
    FontValues values;
    if (diary) {
        values.name = fontName(keys::DiaryFont);
        values.size = fontSize(keys::DiarySize);
        values.bold = truth(keys::DiaryBold);
        values.italic = truth(keys::DiaryItalic);
        values.underline = truth(keys::DiaryUnderline);
        values.colour = colour(keys::DiaryTextColour);
    } else {
        values.name = fontName(keys::OtherFont);
        values.size = fontSize(keys::OtherSize);
        values.bold = truth(keys::OtherBold);
        values.italic = truth(keys::OtherItalic);
        values.underline = truth(keys::OtherUnderline);
        values.colour = colour(keys::OtherTextColour);
    }
    return values;
}

FontValues defaultFont(bool diary)
{
    const SettingKey& name = diary ? keys::DiaryFont : keys::OtherFont;
    const SettingKey& colourKey = diary ? keys::DiaryTextColour : keys::OtherTextColour;
    FontValues values;
    values.name = defaultOf(name);
    // Only name, size and colour come from the defaults; bold, italic and underline keep
    // FontValues' own initial values. Here the colour falls back to kButtonText, not to
    // kButtonFace as colour() does.
    values.size = settingToDouble(defaultOf(diary ? keys::DiarySize : keys::OtherSize)).value_or(8);
    values.colour = settingToColourValue(defaultOf(colourKey)).value_or(platform::kButtonText);
    return values;
}

} // namespace almarin::stored
