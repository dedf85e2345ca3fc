/*
 * Builds the program's error-message text and its message-box titles from a given description or
 * topic.
 */
#include "core/messages.h"

namespace almarin {

QString ErrorText(const QString& description)
{
    return QStringLiteral("Vyskytla se chyba.") + QStringLiteral("\r\n") + QLatin1Char('\'') + description +
           QLatin1Char('\'');
}

QString MessageTitle(const QString& topic)
{
    return QStringLiteral("Almarin - ") + topic;
}

} // namespace almarin
