/*
 * Checks that ErrorText puts a fixed first line, CR LF, then the detail in single quotes (even
 * when empty), and that MessageTitle prefixes the program name.
 */
#include "core/messages.h"

#include <gtest/gtest.h>

using namespace almarin;

TEST(Messages, ErrorTextAndTitles)
{
    EXPECT_EQ(ErrorText(QStringLiteral("Soubor nenalezen")),
              QStringLiteral("Vyskytla se chyba.\r\n'Soubor nenalezen'"));
    EXPECT_EQ(ErrorText(QString()), QStringLiteral("Vyskytla se chyba.\r\n''"));
    EXPECT_EQ(MessageTitle(QStringLiteral("Upozornění!")), QStringLiteral("Almarin - Upozornění!"));
    EXPECT_EQ(MessageTitle(QStringLiteral("Chyba!")), QStringLiteral("Almarin - Chyba!"));
}
