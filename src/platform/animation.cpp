/*
 * Plays an AviClip through a QTimer: open loads and decodes the whole clip, sets the timer
 * interval from the clip's frame time and asks for a new layout; each timeout calls advance, which
 * steps m_frame round the frame count and schedules a repaint; paintEvent draws the current frame
 * centred. open calls close first, so a failed open leaves an empty, stopped control.
 */
#include "platform/animation.h"

#include <QPainter>
#include <QTimer>

namespace almarin::platform {

Animation::Animation(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &Animation::advance);
}

AviClip::Status Animation::open(const QString& path)
{
    close();
    m_clip = AviClip::load(path);
    if (m_clip.isValid()) {
        // Microseconds per frame to milliseconds; the floor of 1 keeps the interval above zero for
        // frame times under a millisecond.
        m_timer->setInterval(std::max(1, m_clip.microsecondsPerFrame() / 1000));
        updateGeometry();
    }
    update();
    return m_clip.status();
}

void Animation::close()
{
    stop();
    m_clip = AviClip();
    m_frame = 0;
    update();
}

void Animation::play()
{
    if (m_clip.isValid() && m_clip.frameCount() > 1)
        m_timer->start();
}

void Animation::stop()
{
    m_timer->stop();
}

bool Animation::isPlaying() const
{
    return m_timer->isActive();
}

void Animation::advance()
{
    if (!m_clip.isValid())
        return;
    // Wraps to frame 0 after the last, so the clip loops.
    m_frame = (m_frame + 1) % m_clip.frameCount();
    update();
}

QImage Animation::currentImage() const
{
    if (!m_clip.isValid())
        return QImage();
    const QVector<quint32>& pixels = m_clip.frame(m_frame);
    // The frame's pixels are kept by the clip; the copy detaches the image from them.
    return QImage(reinterpret_cast<const uchar*>(pixels.constData()), m_clip.width(), m_clip.height(),
                  m_clip.width() * 4, QImage::Format_RGB32)
        .copy();
}

QSize Animation::sizeHint() const
{
    return m_clip.isValid() ? QSize(m_clip.width(), m_clip.height()) : QSize(0, 0);
}

void Animation::paintEvent(QPaintEvent*)
{
    if (!m_clip.isValid())
        return;
    QPainter painter(this);
    const QImage image = currentImage();
    painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
}

} // namespace almarin::platform
