/*
 * Tests of the password hash, the user store and the password check, with no windows involved.
 * Each test points the settings store at a settings.ini in its own temporary folder. HashPassword
 * and VerifyPassword produce and check Argon2id strings, and StoreUserPassword writes one under a
 * user name in the Path section. ReadStoredPassword classifies what it finds as a hash, a password
 * kept as typed or missing, and CheckPassword compares a typed SecretBytes against that. When a
 * typed password matches one kept as typed, CheckPassword hands back a hash to store in its place.
 */
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "users/passwordhash.h"
#include "users/userstore.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace almarin {
namespace {

// Users share this section with the program's own keys, which is why names are checked against
// ReservedUserNames.
const QString kPath = QStringLiteral("Path");

class UserStoreTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Every test gets a fresh file, so no user or key leaks from one test into another.
        useSettingsFile(iniPath());
    }
    void TearDown() override { useSettingsFile(QString()); }

    QString iniPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    QByteArray fileBytes() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A failed hash is recorded as a test failure, but an empty string is still returned so the
    // test can go on.
    static QString hashOf(const QString& password)
    {
        const std::optional<QString> hash = HashPassword(SecretBytes(password));
        EXPECT_TRUE(hash.has_value());
        return hash.value_or(QString());
    }

    // QTemporaryDir removes the folder and the file in it when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// ---- the hash --------------------------------------------------------------------------

TEST_F(UserStoreTest, HashIsArgon2idWithTheInteractiveLimitsAndChecksTheWholePassword)
{
    const QString hash = hashOf(QStringLiteral("Žluťoučký kůň"));
    // The prefix fixes the variant (argon2id), the version (19) and the parameters: memory 65536
    // KiB, 2 passes and 1 lane.
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"))) << hash.toStdString();
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("kůň")));

    EXPECT_TRUE(VerifyPassword(hash, SecretBytes(QStringLiteral("Žluťoučký kůň"))));
    // The wrong passwords differ by the case of one letter, a trailing space, a missing word,
    // emptiness, and letters without their diacritics.
    for (const char* wrong : {"žluťoučký kůň", "Žluťoučký kůň ", "Žluťoučký", "", "Zlutoucky kun"})
        EXPECT_FALSE(VerifyPassword(hash, SecretBytes(QString::fromUtf8(wrong)))) << wrong;
    // Every hash has a salt of its own.
    EXPECT_NE(hashOf(QStringLiteral("Žluťoučký kůň")), hash);
}

TEST_F(UserStoreTest, TextsThatAreNoHashOfOursAreTakenAsTyped)
{
    // Among these, a well-formed argon2i string is refused too, because only the argon2id form
    // counts as a hash of ours.
    for (const char* text : {"", "tajne", "$argon2i$v=19$m=4096,t=3,p=1$abc$def", "~~~"})
        EXPECT_FALSE(IsPasswordHash(QString::fromUtf8(text))) << text;
    // VerifyPassword does not accept a stored text that is no hash, even when it equals the typed
    // password; such texts are handled by CheckPassword instead.
    EXPECT_FALSE(VerifyPassword(QStringLiteral("tajne"), SecretBytes(QStringLiteral("tajne"))));
}

TEST_F(UserStoreTest, SecretsCompareWholly)
{
    EXPECT_TRUE(SecretBytes(QStringLiteral("abc")).equals(SecretBytes(QStringLiteral("abc"))));
    EXPECT_TRUE(SecretBytes(QString()).equals(SecretBytes(QString())));
    EXPECT_FALSE(SecretBytes(QStringLiteral("abc")).equals(SecretBytes(QStringLiteral("abC"))));
    // Texts of different length must not match, even when one is a prefix of the other.
    EXPECT_FALSE(SecretBytes(QStringLiteral("abc")).equals(SecretBytes(QStringLiteral("abcd"))));
    EXPECT_FALSE(SecretBytes(QStringLiteral("")).equals(SecretBytes(QStringLiteral("a"))));
    SecretBytes moved(QStringLiteral("xyz"));
    SecretBytes target(std::move(moved));
    // After the move, the target holds the moved-from content.
    EXPECT_TRUE(target.equals(SecretBytes(QStringLiteral("xyz"))));
}

// ---- the store -------------------------------------------------------------------------

// The hash holds "$", "," and "=": it must come back from the file as it went in, read
// by this process and by a fresh reader of the file.
TEST_F(UserStoreTest, HashSurvivesTheSettingsFileAndNothingIsInTheClear)
{
    // The password holds ',', '=', ';' and '#', so the settings file must neither split nor escape
    // its hash in a lossy way.
    const QString hash = hashOf(QStringLiteral("Heslo,=;#1"));
    ASSERT_TRUE(StoreUserPassword(QStringLiteral("Jana"), hash));

    EXPECT_EQ(GetSetting(kAppName, kPath, QStringLiteral("Jana")), hash);
    // Switching the store away and back makes the next read come from the file on the disk.
    useSettingsFile(QString());
    useSettingsFile(iniPath());
    const StoredPassword stored = ReadStoredPassword(QStringLiteral("jana"));
    EXPECT_EQ(stored.kind, StoredPassword::Kind::Hash);
    EXPECT_EQ(stored.value, hash);
    EXPECT_TRUE(CheckPassword(stored, SecretBytes(QStringLiteral("Heslo,=;#1"))).matches);

    const QByteArray bytes = fileBytes();
    EXPECT_FALSE(bytes.contains("Heslo")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("argon2id"));
    // A separate QSettings reader, opened on the same file, must see the same value under
    // "Path/Jana".
    QSettings reader(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(reader.value(QStringLiteral("Path/Jana")).toString(), hash);
}

struct NameCase
{
    const char* name;
};

class UsableNameTest : public UserStoreTest, public ::testing::WithParamInterface<NameCase>
{
};

// Names that the store's file format treats specially, or that are long, are stored and
// found again, also in another letter case.
TEST_P(UsableNameTest, NameRoundTripsThroughTheStore)
{
    const QString name = QString::fromUtf8(GetParam().name);
    ASSERT_TRUE(IsUsableUserName(name));
    const QString hash = hashOf(QStringLiteral("pw"));
    ASSERT_TRUE(StoreUserPassword(name, hash));
    // Reopened from the file, so that the value is read from the disk.
    useSettingsFile(QString());
    useSettingsFile(iniPath());

    EXPECT_EQ(ReadStoredPassword(name).value, hash);
    EXPECT_EQ(ReadStoredPassword(name.toUpper()).value, hash);
    EXPECT_EQ(ReadStoredPassword(name.toLower()).value, hash);
    // The name is listed as it was given, not in a changed case.
    EXPECT_TRUE(SettingNames(kAppName, kPath).contains(name));
    EXPECT_TRUE(AnyUserStored());
    // Nothing else of the section was touched.
    EXPECT_EQ(SettingNames(kAppName, kPath).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Names, UsableNameTest,
                         ::testing::Values(NameCase{"Jana"}, NameCase{"Řehoř Šťastný"}, NameCase{"a=b"},
                                           NameCase{"a;b"}, NameCase{"#jana"}, NameCase{"[Path]"},
                                           NameCase{"a,b"}, NameCase{"100% jistě"}, NameCase{"\"uvozovky\""},
                                           NameCase{"Users"}, NameCase{"Path"}, NameCase{" Jana "},
                                           NameCase{"ŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽ"
                                                    "ŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽ"}));

// Counting the long name explicitly guards against a store that cuts or re-encodes long keys.
TEST_F(UserStoreTest, HundredCharacterNameIsOneHundredCharacters)
{
    // The long case above, counted: it must stay a hundred characters through the store.
    const QString name(100, QChar(0x017D));
    ASSERT_TRUE(StoreUserPassword(name, hashOf(QStringLiteral("pw"))));
    EXPECT_EQ(SettingNames(kAppName, kPath), QStringList{name});
}

TEST_F(UserStoreTest, ProgramKeysBlankNamesAndSeparatorsAreNoUserNames)
{
    // Each reserved key is also tried upper-cased and lower-cased. Blank names, a tab, and names
    // containing either slash complete the refused list.
    QStringList refused = ReservedUserNames();
    ASSERT_FALSE(refused.isEmpty());
    for (const QString& key : ReservedUserNames())
        refused << key.toUpper() << key.toLower();
    refused << QString() << QStringLiteral(" ") << QStringLiteral("\t  ") << QStringLiteral("a/b")
            << QStringLiteral("a\\b") << QStringLiteral("/") << QStringLiteral("Velka/mala");
    const QString hash = hashOf(QStringLiteral("pw"));
    for (const QString& name : refused) {
        EXPECT_FALSE(IsUsableUserName(name)) << name.toStdString();
        // A refused name must be rejected at both steps, so StoreUserPassword does not rely on
        // callers having checked IsUsableUserName.
        EXPECT_FALSE(StoreUserPassword(name, hash)) << name.toStdString();
        EXPECT_EQ(ReadStoredPassword(name).kind, StoredPassword::Kind::Missing) << name.toStdString();
    }
    // No refused attempt may have left any key behind.
    EXPECT_TRUE(SettingNames(kAppName, kPath).isEmpty());
}

// The program's keys are named once, in the keys header; a key of the users' section
// added there must be reserved here too, or a user of that name would overwrite it.
TEST_F(UserStoreTest, EveryKeyOfTheUsersSectionIsReserved)
{
    QFile header(QStringLiteral(ALMARIN_SOURCE_DIR "/src/core/settingkeys.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    const QRegularExpression pathKey(
        QString::fromLatin1(R"re(SettingKey\s+\w+\{sections::Path,\s*"([^"]+)")re"));
    int found = 0;
    for (auto match = pathKey.globalMatch(text); match.hasNext(); ++found) {
        const QString key = match.next().captured(1);
        EXPECT_TRUE(ReservedUserNames().contains(key, Qt::CaseInsensitive)) << key.toStdString();
    }
    // At least 20 keys must be matched, so a change in how keys are declared fails here instead of
    // silently matching none.
    EXPECT_GE(found, 20);
}

TEST_F(UserStoreTest, ProgramValuesAreNotTakenForUsers)
{
    // Four program keys, all holding "True", must not be taken for users.
    for (const auto* key : {&keys::DataFolder, &keys::LastUser, &keys::ShowSignIn, &keys::SignInMenuChecked})
        ASSERT_TRUE(key->write(QStringLiteral("True")));
    EXPECT_FALSE(AnyUserStored());
    // A name with nothing under it is no user either.
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("Prazdny"), QString()));
    EXPECT_FALSE(AnyUserStored());
    EXPECT_EQ(ReadStoredPassword(QStringLiteral("Prazdny")).kind, StoredPassword::Kind::Missing);
    // An older installation's password as typed is a user.
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("Jana"), QStringLiteral("tajne")));
    EXPECT_TRUE(AnyUserStored());
    EXPECT_EQ(ReadStoredPassword(QStringLiteral("Jana")).kind, StoredPassword::Kind::ClearText);
}

// ---- the check -------------------------------------------------------------------------

TEST_F(UserStoreTest, NameWithNothingStoredNeverMatches)
{
    // "User" holds "User", "Showlog" holds "True": neither is a password.
    ASSERT_TRUE(keys::LastUserInSignIn.write(QStringLiteral("User")));
    ASSERT_TRUE(keys::ShowSignIn.write(QStringLiteral("True")));
    // The cases cover an unknown name, an empty typed password, program keys typed as their own
    // values, and an empty name.
    const struct
    {
        const char* name;
        const char* typed;
    } cases[] = {{"Neznamy", "~~~"}, {"Neznamy", ""}, {"User", "User"}, {"Showlog", "True"}, {"", "~~~"}};
    for (const auto& c : cases) {
        const PasswordCheck check = CheckPassword(ReadStoredPassword(QString::fromUtf8(c.name)),
                                                  SecretBytes(QString::fromUtf8(c.typed)));
        EXPECT_FALSE(check.matches) << c.name << " / " << c.typed;
        // A failed check never offers a hash to store.
        EXPECT_FALSE(check.hashToStore.has_value());
    }
}

TEST_F(UserStoreTest, PasswordAsTypedMatchesOnceExactlyAndComesBackHashed)
{
    ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("Jana"), QStringLiteral("Tajné")));
    // The read uses "JANA", so lookups match the stored "Jana" whatever the case.
    const StoredPassword stored = ReadStoredPassword(QStringLiteral("JANA"));

    // Each wrong password differs from "Tajné" by letter case, a missing diacritic, a trailing
    // space, or emptiness.
    for (const char* wrong : {"tajné", "Tajne", "Tajné ", ""}) {
        const PasswordCheck check = CheckPassword(stored, SecretBytes(QString::fromUtf8(wrong)));
        EXPECT_FALSE(check.matches) << wrong;
        EXPECT_FALSE(check.hashToStore.has_value()) << wrong;
    }
    const PasswordCheck right = CheckPassword(stored, SecretBytes(QStringLiteral("Tajné")));
    EXPECT_TRUE(right.matches);
    // A match against a password kept as typed comes with a hash, so the caller can replace the
    // stored text with it.
    ASSERT_TRUE(right.hashToStore.has_value());
    EXPECT_TRUE(VerifyPassword(*right.hashToStore, SecretBytes(QStringLiteral("Tajné"))));
}

TEST_F(UserStoreTest, StoredHashMatchesOnlyItsPasswordAndIsNotStoredAgain)
{
    ASSERT_TRUE(StoreUserPassword(QStringLiteral("Jana"), hashOf(QStringLiteral("Tajné"))));
    const StoredPassword stored = ReadStoredPassword(QStringLiteral("jAnA"));
    const PasswordCheck right = CheckPassword(stored, SecretBytes(QStringLiteral("Tajné")));
    EXPECT_TRUE(right.matches);
    // A match against a stored hash offers nothing new, because the hash is already what gets
    // stored.
    EXPECT_FALSE(right.hashToStore.has_value());
    EXPECT_FALSE(CheckPassword(stored, SecretBytes(QStringLiteral("TAJNÉ"))).matches);
    // The hash itself typed as the password does not match.
    EXPECT_FALSE(CheckPassword(stored, SecretBytes(stored.value)).matches);
}

TEST_F(UserStoreTest, SignInIsRequiredOnlyWithTheModeOnAndAUser)
{
    const struct
    {
        const char* mode; // nullptr: not stored
        bool user;
        bool required;
    } cases[] = {{nullptr, true, false}, {"False", true, false}, {"abc", true, false},
                 {"True", false, false}, {"True", true, true},   {"1", true, true}};
    for (const auto& c : cases) {
        // Both values are reset on every pass, so each case starts from an empty mode and no user.
        keys::ShowSignIn.remove();
        DeleteSetting(kAppName, kPath, QStringLiteral("Jana"));
        if (c.mode) {
            ASSERT_TRUE(keys::ShowSignIn.write(QString::fromUtf8(c.mode)));
        }
        if (c.user) {
            ASSERT_TRUE(SaveSetting(kAppName, kPath, QStringLiteral("Jana"), QStringLiteral("x")));
        }
        EXPECT_EQ(SignInRequired(), c.required) << (c.mode ? c.mode : "<none>") << " " << c.user;
    }
}

TEST_F(UserStoreTest, FailedStoreIsReported)
{
    // The store's folder cannot be made where a plain file stands.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The settings path lies inside the plain file "blocker", so the store cannot be written
    // there.
    useSettingsFile(m_dir.filePath(QStringLiteral("blocker/settings.ini")));
    EXPECT_FALSE(StoreUserPassword(QStringLiteral("Jana"), hashOf(QStringLiteral("pw"))));
    // After the failed store, nothing can be read for the name.
    EXPECT_EQ(ReadStoredPassword(QStringLiteral("Jana")).kind, StoredPassword::Kind::Missing);
}

} // namespace
} // namespace almarin
