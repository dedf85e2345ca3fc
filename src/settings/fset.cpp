#include "settings/fset.h"

#include <QLabel>
#include <QVBoxLayout>

namespace almarin {

FSet::FSet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSet"));
    setWindowTitle(QStringLiteral("Almarin - Nastavení"));
    auto* layout = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    layout->addWidget(Image1);
    layout->addWidget(Image2);
}

} // namespace almarin
