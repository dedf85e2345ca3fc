#include "app/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Almarin"));
    int result = 1;
    if (almarin::Main())
        result = QApplication::exec();
    // The windows go before the application object does.
    almarin::WindowRegistry::instance().unloadAll();
    return result;
}
