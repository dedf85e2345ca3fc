#include <QApplication>
#include <QCalendarWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Almarin"));
    // Placeholder until the main window exists.
    QCalendarWidget window;
    window.setWindowTitle(QStringLiteral("Almarin"));
    window.show();
    return app.exec();
}
