#include "settings/ftool.h"

namespace almarin {

FTool::FTool(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FTool"));
    setWindowTitle(QStringLiteral("Almarin"));
    resize(240, 40);
}

} // namespace almarin
