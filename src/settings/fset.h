#pragma once

#include <QDialog>

class QLabel;

namespace almarin {

// The settings dialog. For now only what the main window takes from it: the pictures of
// the chosen icons (Image1: the main window's icon, Image2: the diary picture).
class FSet : public QDialog
{
    Q_OBJECT

public:
    explicit FSet(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
};

} // namespace almarin
