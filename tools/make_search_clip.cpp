// Writes the clip that the search dialog plays while it is open: a magnifying glass that
// circles over a page of text, enlarging the lines under it. 16 frames of 64 × 52 pixels
// in 9 colours, run-length coded (RLE8), 80 ms each.
//
// Usage: make_search_clip <folder>
//
// Integer drawing only, so the file is the same byte for byte on every machine. The file
// must not exist yet.

#include "aviwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdlib>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 52;
constexpr int kFrames = 16;
constexpr int kFrameTime = 80000; // µs

enum Colour : char { Backdrop, Paper, Ink, Glass, Rim, Handle, BigInk, Shine, PaperEdge };
const QVector<quint32> kPalette = {0xe4e4e4, 0xffffff, 0x707070, 0xd8ecff, 0x2c3444,
                                   0x8b5a2b, 0x1c2c64, 0xffffff, 0x9c9c9c};

// sin(2πk/16) × 100, so that the path is exact.
constexpr int kSine[kFrames] = {0, 38, 71, 92, 100, 92, 71, 38, 0, -38, -71, -92, -100, -92, -71, -38};

// The page without the glass: a sheet with lines of text of differing lengths.
char page(int x, int y)
{
    constexpr int left = 4, top = 3, right = 44, bottom = 48;
    if (x < left || x > right || y < top || y > bottom)
        return Backdrop;
    if (x == left || x == right || y == top || y == bottom)
        return PaperEdge;
    constexpr int lineEnds[] = {40, 36, 39, 30, 41, 38, 26, 40, 35, 33};
    const int line = (y - 8) / 4;
    if (y >= 8 && (y - 8) % 4 == 0 && line < 10 && x >= 8 && x <= lineEnds[line] && (x * 7 + line) % 9 != 0)
        return Ink;
    return Paper;
}

char pixel(int x, int y, int cx, int cy)
{
    const int dx = x - cx, dy = y - cy;
    const int distance = dx * dx + dy * dy;
    constexpr int lens = 9, rim = 11;
    if (distance < lens * lens) {
        if (distance >= 5 * 5 && distance < 6 * 6 && dx < -1 && dy < -1)
            return Shine;
        // The page seen through the glass at twice its size.
        return page(cx + dx / 2, cy + dy / 2) == Ink ? BigInk : Glass;
    }
    if (distance < rim * rim)
        return Rim;
    if (dx >= 8 && dx <= 18 && dy >= 8 && dy <= 18 && std::abs(dx - dy) <= 1)
        return Handle;
    return page(x, y);
}

QByteArray frame(int k)
{
    const int cx = 24 + kSine[k] * 10 / 100;
    const int cy = 22 + kSine[(k + 4) % kFrames] * 8 / 100;
    QByteArray pixels(kWidth * kHeight, Backdrop);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            pixels[y * kWidth + x] = pixel(x, y, cx, cy);
    }
    return pixels;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: make_search_clip <folder>\n";
        return 2;
    }
    const QString path = QDir(args.at(1)).filePath(QStringLiteral("Search.avi"));
    if (QFile::exists(path)) {
        err << "make_search_clip: " << QDir::toNativeSeparators(path) << " exists already\n";
        return 1;
    }
    almarin::avi::ClipSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.microsecondsPerFrame = kFrameTime;
    spec.coding = almarin::avi::Coding::Rle8;
    spec.palette = kPalette;
    for (int k = 0; k < kFrames; ++k)
        spec.frames.append(frame(k));
    QFile file(path);
    const QByteArray bytes = almarin::avi::writeClip(spec);
    if (!file.open(QIODevice::NewOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        err << "make_search_clip: " << QDir::toNativeSeparators(path) << ": " << file.errorString() << "\n";
        return 1;
    }
    return 0;
}
