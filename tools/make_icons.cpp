// Writes the program's logo as the icons that the desktop's menus show:
//   example.orvanel.Almarin-48.png and example.orvanel.Almarin-128.png
// drawn by the same routine that the program's windows use. (The scalable icon beside
// them is the same drawing written out by hand as SVG.)
//
// Usage: QT_QPA_PLATFORM=offscreen make_icons <folder>

#include "about/logo.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fputs("usage: make_icons <folder>\n", stderr);
        return 2;
    }
    const QDir folder(args.at(1));
    for (const int size : {48, 128}) {
        const QString name = QStringLiteral("example.orvanel.Almarin-%1.png").arg(size);
        if (!almarin::AlmarinLogo(size).save(folder.filePath(name), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(folder.filePath(name)));
            return 1;
        }
    }
    return 0;
}
