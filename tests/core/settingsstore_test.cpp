/*
 * Tests the settings store through its free functions for saving, reading, deleting and choosing
 * the file, and through its text conversion helpers. Each test runs in StoreTest, which points the
 * store at a fresh settings.ini in a temporary folder under the Czech locale and restores both
 * afterwards. What reached the disk is checked through DiskCopy, which copies the store's file and
 * reads the copy with a QSettings of its own. The tests cover case-blind key matching, spellings
 * kept on disk, writes being on disk when the call returns, another writer changing the file,
 * switching files, permissions, failure reporting and parsing of truths, numbers and colours.
 */
#include "core/settingsstore.h"
#include "storefixture.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace almarin;
using almarin::testing::StoreTest;

namespace {

// What the file on the disk holds: read from a copy, so that nothing this process keeps in
// memory for the store's own file can answer instead of the disk.
class DiskCopy
{
  public:
    // The copy is taken once, here, so later writes are not seen; tests make a new DiskCopy after
    // each write they want to check. If the copy fails, m_copied stays false and the QSettings
    // reads a missing file, which gives empty answers; tests that expect a file assert copied()
    // first.
    explicit DiskCopy(const QString& file)
    {
        const QString copy = m_dir.filePath(QStringLiteral("copy.ini"));
        m_copied = QFile::copy(file, copy);
        m_settings = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    }
    bool copied() const { return m_copied; }
    QSettings& settings() { return *m_settings; }
    // Gives the key names directly under the section as spelled in the file. The endGroup call
    // puts the QSettings back at the top level, so later value() calls with full paths such as
    // "Path/Uhu" still work.
    QStringList keysOf(const QString& section)
    {
        m_settings->beginGroup(section);
        QStringList keys = m_settings->childKeys();
        m_settings->endGroup();
        return keys;
    }

  private:
    // Members are destroyed in reverse order, so m_settings releases the copy before this folder
    // and the copy are removed.
    QTemporaryDir m_dir;
    bool m_copied = false;
    std::unique_ptr<QSettings> m_settings;
};

// The section that most tests write to.
const QString kPath = QStringLiteral("Path");

} // namespace

TEST_F(StoreTest, KeysMatchWithoutRegardToCaseInReadsWritesAndDeletes)
{
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("Uhu"), QStringLiteral("True")));
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("uhu"), QStringLiteral("False")),
              QStringLiteral("True"));

    // Another spelling replaces the value; the file keeps one key.
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("UHU"), QStringLiteral("False")));
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("Uhu")), QStringLiteral("False"));
    {
        // The block ends this copy before the delete, so the second copy below is taken after the
        // delete.
        DiskCopy disk(iniPath());
        ASSERT_TRUE(disk.copied());
        // The key keeps the spelling it was first saved with, "Uhu", although the second save used
        // "UHU".
        EXPECT_EQ(disk.keysOf(kPath), QStringList{QStringLiteral("Uhu")});
        EXPECT_EQ(disk.settings().value(QStringLiteral("Path/Uhu")).toString(), QStringLiteral("False"));
    }

    DeleteSetting(kAppName, kPath, QStringLiteral("uHU"));
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("Uhu"), QStringLiteral("výchozí")),
              QStringLiteral("výchozí"));
    // The delete used "uHU", yet the "Uhu" key is gone from the file.
    DiskCopy disk(iniPath());
    EXPECT_TRUE(disk.keysOf(kPath).isEmpty());
}

// QSettings treats '/' as a group separator, so a key holding a slash is stored as nested groups;
// matching must still ignore case across the whole path.
TEST_F(StoreTest, KeyWithSlashMatchesWithoutRegardToCase)
{
    ASSERT_TRUE(
        SaveSetting(kAppName, QStringLiteral("Find"), QStringLiteral("Velka/mala"), QStringLiteral("1")));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Find"), QStringLiteral("VELKA/MALA"), QStringLiteral("0")),
              QStringLiteral("1"));
    ASSERT_TRUE(
        SaveSetting(kAppName, QStringLiteral("Find"), QStringLiteral("velka/Mala"), QStringLiteral("0")));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Find"), QStringLiteral("Velka/mala")),
              QStringLiteral("0"));
    DiskCopy disk(iniPath());
    // One key only: the second save with "velka/Mala" replaced the value of the first spelling
    // rather than adding a key.
    EXPECT_EQ(disk.settings().allKeys(), QStringList{QStringLiteral("Find/Velka/mala")});
    DeleteSetting(kAppName, QStringLiteral("Find"), QStringLiteral("VELKA/mala"));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Find"), QStringLiteral("Velka/mala"), QStringLiteral("x")),
              QStringLiteral("x"));
}

TEST_F(StoreTest, SectionsKeysAndValuesKeepTheirSpellingOnDisk)
{
    struct Case
    {
        const char* section;
        const char* key;
        const char* value;
    };
    // The values include backslashes, commas, leading and trailing spaces, an empty string, a
    // negative number and a key with a slash; each must come back from the INI file exactly as
    // given.
    const Case cases[] = {
        {"Kalendář", "TypKalendáře", "1"},
        {"Kalendář", "Podtržené2", "True"},
        {"Kalendář", "FormátMěsíce", "0"},
        {"Icon", "Deník", "3"},
        {"Path", "Nahoře", "False"},
        {"Path", "Picture", "C:\\Windows\\Instalační program.bmp"},
        {"Path", "Zaznamy", "D:\\Data, zálohy\\"},
        {"Path", "User", "Jiří Šťastný"},
        {"Path", "Datum", "dddd - d.mmmm yyyy"},
        {"Path", "StatusTime", " h.mm "},
        {"Path", "Empty", ""},
        {"Color", "EditText", "-2147483630"},
        {"ToolBar", "Hight", "1200,5"},
        {"Find", "Velka/mala", "1"},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(SaveSetting(kAppName, QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                QString::fromUtf8(c.value)))
            << c.section << '/' << c.key;

    DiskCopy disk(iniPath());
    ASSERT_TRUE(disk.copied());
    const QStringList groups = disk.settings().childGroups();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const QString section = QString::fromUtf8(c.section);
        const QString key = QString::fromUtf8(c.key);
        EXPECT_TRUE(groups.contains(section));
        EXPECT_EQ(disk.settings().value(section + QLatin1Char('/') + key).toString(),
                  QString::fromUtf8(c.value));
        // Reading with the key in upper case checks case-blind matching of non-ASCII letters too,
        // for example "TYPKALENDÁŘE" finding "TypKalendáře".
        EXPECT_EQ(GetSetting(kAppName, section, key.toUpper(), QStringLiteral("?")),
                  QString::fromUtf8(c.value));
    }
}

TEST_F(StoreTest, AbsentKeyGivesTheDefaultAndNothingIsWritten)
{
    EXPECT_EQ(
        GetSetting(kAppName, QStringLiteral("Kalendář"), QStringLiteral("PrvníDen"), QStringLiteral("2")),
        QStringLiteral("2"));
    // Without a default, an absent key gives an empty string.
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Kalendář"), QStringLiteral("PrvníDen")), QString());
    DeleteSetting(kAppName, QStringLiteral("Kalendář"), QStringLiteral("PrvníDen"));
    // Neither the reads nor the delete of an absent key created the file.
    EXPECT_FALSE(QFile::exists(iniPath()));

    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("MeTop"), QStringLiteral("100")));
    // Deleting a key that is absent, or that exists only in another section, leaves MeTop
    // untouched.
    DeleteSetting(kAppName, kPath, QStringLiteral("MeLeft"));
    DeleteSetting(kAppName, QStringLiteral("Kalendář"), QStringLiteral("MeTop"));
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("MeTop")), QStringLiteral("100"));
}

TEST_F(StoreTest, EveryWriteIsInTheFileWhenTheCallReturns)
{
    const char* values[] = {"1", "Příliš žluťoučký kůň", "", "-2147483633", "True"};
    for (const char* value : values) {
        ASSERT_TRUE(SaveSetting(kAppName, QStringLiteral("Kalendář"), QStringLiteral("BackColor"),
                                QString::fromUtf8(value)));
        // A fresh copy each round shows that every value, the empty one included, is in the file
        // as soon as SaveSetting returns.
        DiskCopy disk(iniPath());
        ASSERT_TRUE(disk.copied());
        EXPECT_EQ(disk.settings().value(QStringLiteral("Kalendář/BackColor")).toString(),
                  QString::fromUtf8(value));
    }
    // The lower-case spelling still removes the key stored as "BackColor".
    DeleteSetting(kAppName, QStringLiteral("Kalendář"), QStringLiteral("backcolor"));
    DiskCopy disk(iniPath());
    EXPECT_FALSE(disk.settings().contains(QStringLiteral("Kalendář/BackColor")));
}

TEST_F(StoreTest, ValuesWrittenByAnotherWriterMeanwhileAreKept)
{
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("MeTop"), QStringLiteral("100")));
    // Another instance of the program rewrites the file.
    {
        // The file is rewritten directly with two keys the store has never written; the later save
        // of MeTop must leave them in place.
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Path]\nMeTop=100\nMeLeft=2500\nStartMin=True\n");
    }
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("meleft")), QStringLiteral("2500"));
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("MeTop"), QStringLiteral("300")));
    DiskCopy disk(iniPath());
    EXPECT_EQ(disk.settings().value(QStringLiteral("Path/MeLeft")).toString(), QStringLiteral("2500"));
    EXPECT_EQ(disk.settings().value(QStringLiteral("Path/StartMin")).toString(), QStringLiteral("True"));
    EXPECT_EQ(disk.settings().value(QStringLiteral("Path/MeTop")).toString(), QStringLiteral("300"));
}

// Values already read are kept between reads; a change that another writer makes in the
// file shows at the next read all the same, key spellings matched without regard to case.
TEST_F(StoreTest, ReadsSeeWhatAnotherWriterStoredSinceTheLastRead)
{
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("Uhu"), QStringLiteral("1")));
    // The other writer always stores under "Path/Uhu", while each round reads with a different
    // spelling of the same key.
    const struct
    {
        const char* key;     // as read
        const char* written; // what the other writer stores, under "UHU"
    } cases[] = {{"uhu", "0"}, {"Uhu", "1"}, {"UHU", "True"}, {"uHu", "False"}};
    for (const auto& c : cases) {
        // Read once, so that the value is known before the change.
        GetSetting(kAppName, kPath, QString::fromUtf8(c.key));
        {
            // A separate QSettings on the same path; sync() writes the change out before the
            // store's next read.
            QSettings other(iniPath(), QSettings::IniFormat);
            other.setValue(QStringLiteral("Path/Uhu"), QString::fromUtf8(c.written));
            other.sync();
            ASSERT_EQ(other.status(), QSettings::NoError);
        }
        EXPECT_EQ(GetSetting(kAppName, kPath, QString::fromUtf8(c.key)), QString::fromUtf8(c.written))
            << c.key;
    }

    // A key that was absent at the last read, added by another program writing the file
    // itself (not through this process's settings objects).
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("startmin"), QStringLiteral("False")),
              QStringLiteral("False"));
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The key is written raw in upper case, so the read with "startmin" must find it without
        // regard to case.
        file.write("[Path]\nUhu=False\nSTARTMIN=True\n");
    }
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("startmin"), QStringLiteral("False")),
              QStringLiteral("True"));
    // And one that the other program removed.
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Uhu is missing from this version of the file, so the read must give the default.
        file.write("[Path]\nSTARTMIN=True\n");
    }
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("Uhu"), QStringLiteral("<none>")),
              QStringLiteral("<none>"));
}

TEST_F(StoreTest, SwitchingTheStoreFileSwitchesReadsAndWrites)
{
    QTemporaryDir otherDir;
    ASSERT_TRUE(otherDir.isValid());
    const QString otherPath = otherDir.filePath(QStringLiteral("other.ini"));
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("User"), QStringLiteral("první")));
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("user")), QStringLiteral("první"));

    // After switching, reads and writes go to the other file only; the key saved before is not
    // seen there.
    useSettingsFile(otherPath);
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("user"), QStringLiteral("Deník")),
              QStringLiteral("Deník"));
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("User"), QStringLiteral("druhý")));
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("user")), QStringLiteral("druhý"));

    // Switching back shows the first file's value again, and the other file keeps what was written
    // to it.
    useSettingsFile(iniPath());
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("user")), QStringLiteral("první"));
    DiskCopy disk(otherPath);
    ASSERT_TRUE(disk.copied());
    EXPECT_EQ(disk.settings().value(QStringLiteral("Path/User")).toString(), QStringLiteral("druhý"));
}

#ifndef Q_OS_WIN
TEST_F(StoreTest, FileIsReadableByTheUserAlone)
{
    // For a file owned by the current user, QFile reports the user flags together with the owner
    // flags, so both pairs make up "owner only".
    const QFile::Permissions userOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("User"), QStringLiteral("Jiří")));
    EXPECT_EQ(QFile::permissions(iniPath()), userOnly);
    // Later writes replace the file and keep its permissions; a file that others could
    // read is closed to them at the next write.
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("Showlog"), QStringLiteral("True")));
    EXPECT_EQ(QFile::permissions(iniPath()), userOnly);
    // The file is opened to group and others so that the next save must narrow it back.
    ASSERT_TRUE(QFile::setPermissions(iniPath(), userOnly | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("Showlog"), QStringLiteral("False")));
    EXPECT_EQ(QFile::permissions(iniPath()), userOnly);
}
#endif

TEST_F(StoreTest, WriteThatCannotReachTheDiskIsReported)
{
    // The store's folder would have to be inside a plain file.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The folder part of this path is a plain file, so the settings file cannot be created.
    useSettingsFile(blocker + QStringLiteral("/settings.ini"));
    EXPECT_FALSE(SaveSetting(kAppName, kPath, QStringLiteral("MeTop"), QStringLiteral("300")));
    // The failed write left nothing behind, so the read gives the default 100 rather than 300.
    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("MeTop"), QStringLiteral("100")),
              QStringLiteral("100"));
}

TEST_F(StoreTest, EmptyNamesAreRefused)
{
    EXPECT_FALSE(SaveSetting(kAppName, kPath, QString(), QStringLiteral("x")));
    EXPECT_FALSE(SaveSetting(kAppName, QString(), QStringLiteral("Key"), QStringLiteral("x")));
    // A key of "/" alone has no name once split at the separator, so it is refused like an empty
    // key.
    EXPECT_FALSE(SaveSetting(kAppName, kPath, QStringLiteral("/"), QStringLiteral("x")));
    EXPECT_EQ(GetSetting(kAppName, kPath, QString(), QStringLiteral("d")), QStringLiteral("d"));
    // None of the refused calls created the file.
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(StoreTest, TruthValuesReadFromWordsAndNumbers)
{
    struct Case
    {
        const char* text;
        std::optional<bool> expected;
    };
    // Under the fixture's Czech locale: words match without regard to case and surrounding spaces;
    // any nonzero number is true, including "-1", "0,5" with the comma and "1.5" with the dot;
    // "0,0" is false; anything else gives no value.
    const Case cases[] = {
        {"True", true},        {"true", true},        {"TRUE", true},       {" False ", false},
        {"false", false},      {"1", true},           {"0", false},         {"-1", true},
        {"2", true},           {"0,0", false},        {"0,5", true},        {"1.5", true},
        {"", std::nullopt},    {"Ano", std::nullopt}, {"1x", std::nullopt}, {"True1", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settingToBool(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST_F(StoreTest, NumbersReadInTheUsersLocaleAndInPlainDigits)
{
    struct IntCase
    {
        const char* text;
        std::optional<int> expected;
    };
    // Fractions round half to even: "1,4" gives 1, "1,5" gives 2, "2,5" gives 2. Trailing text and
    // numbers beyond int range give no value.
    const IntCase ints[] = {
        {"2", 2},
        {"-7", -7},
        {" 12 ", 12},
        {"1200", 1200},
        {"1,4", 1},
        {"1,5", 2},
        {"2,5", 2},
        {"1.5", 2},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12px", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settingToInt(QString::fromUtf8(c.text)), c.expected);
    }

    struct DoubleCase
    {
        const char* text;
        std::optional<double> expected;
    };
    // Both the locale comma and a plain dot are accepted; "1,2,3" and "inf" are refused.
    const DoubleCase doubles[] = {
        {"8", 8.0},          {"1200,5", 1200.5},    {"1200.5", 1200.5},      {"-0,25", -0.25},
        {"x", std::nullopt}, {"inf", std::nullopt}, {"1,2,3", std::nullopt}, {"", std::nullopt},
    };
    for (const DoubleCase& c : doubles) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settingToDouble(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST_F(StoreTest, ColoursAreSigned32BitNumbers)
{
    struct Case
    {
        const char* text;
        std::optional<qint32> expected;
    };
    // Hex "&H" forms are read as 32-bit two's complement: &H8000000F is 2147483663, minus
    // 4294967296 gives -2147483633. A trailing '&' is allowed; decimals outside qint32 and
    // fractions are refused.
    const Case cases[] = {
        {"-2147483633", -2147483633}, {"-2147483630", -2147483630},
        {"16777215", 16777215},       {"0", 0},
        {"&H8000000F", -2147483633},  {"&HFF&", 255},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
        {"12,5", std::nullopt},       {"red", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settingToColourValue(QString::fromUtf8(c.text)), c.expected);
    }
    // Colours are written back as signed decimals, matching the form read above.
    EXPECT_EQ(colourValueToSetting(qint32(0x8000000F)), QStringLiteral("-2147483633"));
    EXPECT_EQ(colourValueToSetting(255), QStringLiteral("255"));
}

TEST_F(StoreTest, WrittenFormsReadBackTheSame)
{
    EXPECT_EQ(boolToSetting(true), QStringLiteral("True"));
    EXPECT_EQ(boolToSetting(false), QStringLiteral("False"));
    EXPECT_EQ(checkToSetting(true), QStringLiteral("1"));
    EXPECT_EQ(checkToSetting(false), QStringLiteral("0"));
    // Whole numbers are written without a decimal part, and a fraction uses the locale's
    // separator, a comma in Czech.
    EXPECT_EQ(numberToSetting(1200.0), QStringLiteral("1200"));
    EXPECT_EQ(numberToSetting(-100.0), QStringLiteral("-100"));
    EXPECT_EQ(numberToSetting(12345.5), QStringLiteral("12345,5"));
    for (const double value : {0.0, 8.0, 9.75, 1234567.0, -0.5})
        EXPECT_EQ(settingToDouble(numberToSetting(value)), value) << value;

    // Changing the default locale moves the separator to a dot; the fixture's TearDown restores
    // the previous locale afterwards.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(numberToSetting(12345.5), QStringLiteral("12345.5"));
    EXPECT_EQ(settingToDouble(QStringLiteral("12345.5")), 12345.5);
}

TEST_F(StoreTest, ValueThatDoesNotConvertStaysStored)
{
    ASSERT_TRUE(
        SaveSetting(kAppName, QStringLiteral("Kalendář"), QStringLiteral("Size"), QStringLiteral("velké")));
    // The stored text comes back as it is, not the default "8", although neither conversion
    // accepts it.
    const QString stored =
        GetSetting(kAppName, QStringLiteral("Kalendář"), QStringLiteral("Size"), QStringLiteral("8"));
    EXPECT_EQ(settingToInt(stored), std::nullopt);
    EXPECT_EQ(settingToBool(stored), std::nullopt);
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Kalendář"), QStringLiteral("size")),
              QStringLiteral("velké"));
}
