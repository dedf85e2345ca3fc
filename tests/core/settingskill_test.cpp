// The settings file with a writer that is killed (SIGKILL) at random moments: after every
// kill the file reads completely, with every key, and each key holds the value last
// acknowledged for it or the one that was being written.

#include "core/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace almarin;

namespace {

const QString kWriter = QStringLiteral(ALMARIN_SETTINGS_WRITER);

// The number in a stored value "hodnota <n> xxx".
qint64 numberOf(const QString& value)
{
    const QStringList words = value.split(QLatin1Char(' '));
    return words.size() >= 2 ? words.at(1).toLongLong() : -1;
}

} // namespace

TEST(SettingsKill, FileIsCompleteAfterAKillAtAnyMoment)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    std::map<QString, qint64> acknowledged; // key → the number last told as stored
    qint64 next = 0;
    std::mt19937 random(20261213);
    constexpr int kKills = 80;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        QProcess writer;
        writer.start(kWriter, {ini, QString::number(next)});
        ASSERT_TRUE(writer.waitForStarted());
        // Its first value is stored; the kill comes at a random moment of the ones after.
        ASSERT_TRUE(writer.waitForReadyRead(20000));
        QThread::msleep(std::uniform_int_distribution<int>(0, 30)(random));
        writer.kill();
        writer.waitForFinished();
        const QStringList lines = QString::fromUtf8(writer.readAllStandardOutput()).split(QLatin1Char('\n'));
        qint64 last = next - 1;
        for (const QString& line : lines) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() == 3 && parts.at(0) == QStringLiteral("=")) {
                acknowledged[parts.at(1)] = parts.at(2).toLongLong();
                last = parts.at(2).toLongLong();
            }
        }
        next = last + 2; // the one being written when the kill came may be in the file

        if (!QFile::exists(ini))
            continue; // killed before its first value
        // Read from a copy, so that nothing this process keeps of the file can answer.
        const QString copy = dir.filePath(QStringLiteral("check-%1.ini").arg(kill));
        ASSERT_TRUE(QFile::copy(ini, copy));
        QSettings disk(copy, QSettings::IniFormat);
        ASSERT_EQ(disk.status(), QSettings::NoError);
        for (const auto& [key, number] : acknowledged) {
            const qint64 stored = numberOf(disk.value(QStringLiteral("Path/") + key).toString());
            EXPECT_GE(stored, number) << qPrintable(key);
            EXPECT_LT(stored, next) << qPrintable(key);
        }
    }
    EXPECT_EQ(acknowledged.size(), 20u); // the writers got far enough to touch every key
    // What is left beside the file: its lock, and what the last killed writer was making
    // (its copy and the files Qt makes beside it), which the next writer clears away.
    QStringList left =
        QDir(dir.path()).entryList({QStringLiteral("settings.ini*")}, QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("settings.ini"));
    left.removeAll(QStringLiteral("settings.ini.lck"));
    EXPECT_LE(left.size(), 3) << qPrintable(left.join(QLatin1Char(' ')));
    for (const QString& name : left)
        EXPECT_TRUE(name.startsWith(QStringLiteral("settings.ini.kopie-"))) << qPrintable(name);
}
