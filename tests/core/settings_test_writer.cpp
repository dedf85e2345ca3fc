// A second process for the settings kill test: stores values in a settings file until it
// is killed, and tells on standard output each value that the store took ("= key value"),
// once SaveSetting has returned true.
//
//   settings_test_writer <ini> <first number>

#include "core/settingsstore.h"

#include <QCoreApplication>
#include <cstdio>

using namespace almarin;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    useSettingsFile(args.at(1));
    for (qint64 n = args.at(2).toLongLong();; ++n) {
        const QString key = QStringLiteral("Klíč%1").arg(n % 20);
        const QString value = QStringLiteral("hodnota %1 ").arg(n) + QString(int(n % 97), QLatin1Char('x'));
        if (!SaveSetting(kAppName, QStringLiteral("Path"), key, value))
            return 3;
        const QByteArray line = QStringLiteral("= %1 %2\n").arg(key).arg(n).toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
    }
}
