#include "settings/fontsubstitutes.h"

#include <QFont>
#include <QFontDatabase>

namespace almarin {

namespace {

QStringList sansStandIns()
{
    return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Nimbus Sans"),
            QStringLiteral("Arial")};
}

QStringList serifStandIns()
{
    return {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"),
            QStringLiteral("Nimbus Roman")};
}

const QStringList& substitutedNames()
{
    // Each name here has a list in FontStandIns, and the registration loop goes through these
    // three only.
    static const QStringList names{QStringLiteral("MS Sans Serif"), QStringLiteral("Comic Sans MS"),
                                   QStringLiteral("Times New Roman")};
    return names;
}

} // namespace

QStringList FontStandIns(const QString& family)
{
    if (family.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return serifStandIns();
    if (family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0 ||
        family.compare(QLatin1String("Comic Sans MS"), Qt::CaseInsensitive) == 0)
        return sansStandIns();
    return {};
}

void RegisterFontSubstitutes()
{
    // A second call returns at once, so substitutions are never inserted twice.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Without a substitution the desktop's font matching picks whatever it aliases the
    // name to (a calligraphic face for "Comic Sans MS" on common Linux desktops).
    for (const QString& name : substitutedNames()) {
        // An installed font is used as it is, and its name gets no substitution.
        if (QFontDatabase::hasFamily(name))
            continue;
        QStringList present;
        for (const QString& standIn : FontStandIns(name))
            if (QFontDatabase::hasFamily(standIn))
                present.append(standIn);
        if (!present.isEmpty())
            QFont::insertSubstitutions(name, present);
    }
}

} // namespace almarin
