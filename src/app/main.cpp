#include "app/qttranslation.h"
#include "app/startup.h"
#include "settings/fontsubstitutes.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Almarin"));
    // A desk without a chosen language (the "C" locale) still gets Czech day and month
    // names; any locale the user did choose is kept.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    almarin::InstallQtCzechTranslation();
    almarin::RegisterFontSubstitutes();
    int result = 1;
    if (almarin::Main())
        result = QApplication::exec();
    // The windows go before the application object does.
    almarin::WindowRegistry::instance().unloadAll();
    return result;
}
