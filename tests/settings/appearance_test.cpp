// What the program's look rests on: its icon set, the stand-ins for the fonts the
// settings name, and Qt's own dialogs in Czech.

#include "app/qttranslation.h"
#include "settings/fontsubstitutes.h"
#include "settings/iconset.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace almarin {
namespace {

TEST(IconSet, HoldsAtLeastTwelveDifferentPicturesNumberedFromOne)
{
    ASSERT_GE(IconCount(), 12);
    QSet<QByteArray> seen;
    for (int number = 1; number <= IconCount(); ++number) {
        const QPixmap picture = IconImage(number);
        ASSERT_FALSE(picture.isNull()) << number;
        const QImage image = picture.toImage();
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), IconCount());
    EXPECT_TRUE(IconImage(0).isNull());
    EXPECT_TRUE(IconImage(IconCount() + 1).isNull());
}

struct StandIn
{
    const char* asked;
    bool serif;
};

TEST(FontSubstitutes, MissingFontsOfTheSettingsGetAFontOfTheirKind)
{
    RegisterFontSubstitutes();
    RegisterFontSubstitutes(); // once is enough; twice changes nothing
    const StandIn cases[] = {{"MS Sans Serif", false}, {"Comic Sans MS", false}, {"Times New Roman", true}};
    for (const StandIn& c : cases) {
        const QString asked = QString::fromUtf8(c.asked);
        QFont font(asked);
        EXPECT_EQ(font.family(), asked); // the stored name is kept
        if (QFontDatabase::hasFamily(asked))
            continue; // installed: shown as itself
        const QStringList standIns = FontStandIns(asked);
        const QString shown = QFontInfo(font).family();
        EXPECT_TRUE(standIns.contains(shown)) << c.asked << " shown in " << shown.toStdString();
        QStringList installed;
        for (const QString& standIn : standIns)
            if (QFontDatabase::hasFamily(standIn))
                installed.append(standIn.toLower()); // Qt keeps the names in lower case
        EXPECT_EQ(QFont::substitutes(asked).join(QLatin1Char(',')).toStdString(),
                  installed.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(standIns.first().contains(QStringLiteral("Serif")), c.serif);
    }
    EXPECT_TRUE(FontStandIns(QStringLiteral("DejaVu Sans")).isEmpty());
}

TEST(QtTranslation, QtsOwnDialogsSpeakCzech)
{
    // tools/setup.sh installs the translation.
    ASSERT_TRUE(InstallQtCzechTranslation());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Zrušit"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ano"));
}

} // namespace
} // namespace almarin
