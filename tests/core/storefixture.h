#pragma once

#include "core/settingsstore.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace almarin::testing {

// A settings store in a file of its own and the Czech locale, put back afterwards.
class StoreTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
        useSettingsFile(iniPath());
    }
    void TearDown() override
    {
        useSettingsFile(QString());
        QLocale::setDefault(m_previousLocale);
    }
    QString iniPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

    QTemporaryDir m_dir;
    QLocale m_previousLocale;
};

} // namespace almarin::testing
