#pragma once

#include <QWidget>

namespace almarin {

// The floating toolbar window. For now an empty tool window that the main window can
// show, close, keep on top and minimise with itself.
class FTool : public QWidget
{
    Q_OBJECT

public:
    explicit FTool(QWidget* parent = nullptr);
};

} // namespace almarin
