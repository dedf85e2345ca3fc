#pragma once

// The settings dialog over a main window of the registry (which is where the dialog
// finds it), with every dialog scripted and every change of the store recorded in order.

#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "app/windowregistry.h"
#include "diary/dbftable.h"
#include "fakeplatform.h"
#include "mainwindow/form7.h"
#include "platform/colours.h"
#include "settings/fset.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <functional>
#include <set>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace almarin::testing {

// Runs `step` once the next modal window has started its own event loop.
inline void whenModal(std::function<void()> step)
{
    QTimer::singleShot(0, [step = std::move(step)] { step(); });
}

class SettingsTest : public ::testing::Test
{
  protected:
    SettingsTest()
    {
        SaveSetting(kAppName, QStringLiteral("Path"), QStringLiteral("Zaznamy"), platform.folder());
        SaveSetting(kAppName, QStringLiteral("Path"), QStringLiteral("DValue"), QStringLiteral("False"));
        QString error;
        EXPECT_TRUE(DbfTable::create(QDir(platform.folder()).filePath(QStringLiteral("Deník.dbf")),
                                     {{QStringLiteral("DATUM"), FieldType::Date, 8},
                                      {QStringLiteral("UPOZORNIT"), FieldType::Logical, 1},
                                      {QStringLiteral("ZÁZNAM"), FieldType::Character, 50}},
                                     kLanguageDriverCp1250, &error))
            << error.toStdString();
        m_previousWatcher = watchSettings([this](const SettingChange& change) {
            changes.push_back(change);
            const QString name = change.section + QLatin1Char('/') + change.key;
            return change.deleted || refusedKeys.count(name) == 0;
        });
    }
    ~SettingsTest() override
    {
        watchSettings(std::move(m_previousWatcher));
        registry().unloadAll();
    }

    static WindowRegistry& registry() { return WindowRegistry::instance(); }

    Form7& mainWindow()
    {
        Form7& main = registry().get<Form7>();
        main.endProgram = [] {};
        return main;
    }
    // The dialog as start-up leaves it: loaded, hidden.
    FSet& dialog() { return registry().get<FSet>(); }

    void set(const SettingKey& key, const QString& value) { ASSERT_TRUE(key.write(value)); }
    static QString stored(const SettingKey& key) { return key.readOr(QStringLiteral("<none>")); }

    // The keys saved (or deleted) since the last clearChanges(), in order.
    std::vector<QString> savedKeys() const { return keysOf(false); }
    std::vector<QString> deletedKeys() const { return keysOf(true); }
    void clearChanges() { changes.clear(); }

    // Lets the event loop run what was queued (the deferred unload of the dialog).
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    std::vector<platform::MessageRequest>& messages() { return platform.dialogs().messages; }

    FakePlatform platform;
    std::vector<SettingChange> changes;
    std::set<QString> refusedKeys; // "section/key" whose saves fail

  private:
    std::vector<QString> keysOf(bool deleted) const
    {
        std::vector<QString> result;
        for (const SettingChange& change : changes)
            if (change.deleted == deleted)
                result.push_back(change.key);
        return result;
    }
    SettingsWatcher m_previousWatcher;
};

} // namespace almarin::testing
