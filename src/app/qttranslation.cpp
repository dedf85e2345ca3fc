/*
 * Installs Qt's Czech base translation from Qt's own translations folder into the running
 * application.
 */
#include "app/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace almarin {

bool InstallQtCzechTranslation()
{
    auto* const app = QCoreApplication::instance();
    if (!app)
        return false;
    // The unique_ptr frees the translator when loading fails. It is released only after the
    // application has become its parent.
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Czech, QLocale::Czechia), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder))
        return false;
    // The application owns it for the whole run.
    translator->setParent(app);
    return QCoreApplication::installTranslator(translator.release());
}

} // namespace almarin
