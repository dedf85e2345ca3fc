#pragma once

#include "platform/aviclip.h"

#include <QImage>
#include <QWidget>

class QTimer;

namespace almarin::platform {

// Shows a silent clip (see AviClip) and plays it in a loop. No multimedia framework: the
// frames are decoded when the clip is opened and drawn by a timer.
class Animation : public QWidget
{
    Q_OBJECT

  public:
    explicit Animation(QWidget* parent = nullptr);

    // Opens a clip file; the previous clip is closed first. Ok, Missing or Damaged
    // (errorText() says why); the control is empty unless Ok.
    AviClip::Status open(const QString& path);
    void close();
    void play();
    void stop();

    bool isOpen() const { return m_clip.isValid(); }
    bool isPlaying() const;
    QString errorText() const { return m_clip.error(); }
    int currentFrame() const { return m_frame; }
    int frameCount() const { return m_clip.isValid() ? m_clip.frameCount() : 0; }
    QImage currentImage() const;
    // Shows the next frame (what the timer does).
    void advance();

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    AviClip m_clip;
    QTimer* m_timer = nullptr;
    int m_frame = 0;
};

} // namespace almarin::platform
