#pragma once

#include <QWidget>

class QLabel;

namespace almarin {

// The short printing notice: a picture and "Tisknu ..." with the device printed on,
// both centred. Shown for a moment after a print was accepted.
class Ftisk : public QWidget
{
    Q_OBJECT

  public:
    explicit Ftisk(QWidget* parent = nullptr);

    // The label names this device (a printer, or the file a print went into) instead
    // of the default printer.
    void setDeviceName(const QString& name);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Form_Load();
    void centreControls();
};

} // namespace almarin
