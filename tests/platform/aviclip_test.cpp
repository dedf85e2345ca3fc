/*
 * Tests AviClip, which parses AVI bytes into decoded frames of 32-bit colour values. The clips are
 * built with avi::writeClip in three codings, and their bytes are then edited by hand. The cases
 * check every pixel of each coding, a run-length delta drawn over the frame before it, and a plain
 * frame flipped by a negative height. Others damage single header fields, go over the frame-count
 * and decoded-size caps, and fuzz truncated and mutated copies. The shipped Search.avi must match
 * its generator's output and show more than one distinct picture.
 */
#include "aviwriter.h"
#include "platform/aviclip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace almarin;
using platform::AviClip;

namespace {

// Gives an empty array when the file cannot be opened; the tests that need the data assert that it
// is non-empty.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A clip whose frames differ: frame k has pixel (x, y) = (x + y + k) % colours.
avi::ClipSpec Stripes(avi::Coding coding, int width, int height, int frames)
{
    avi::ClipSpec spec;
    spec.width = width;
    spec.height = height;
    spec.coding = coding;
    // 50000 microseconds per frame; the first test reads this value back unchanged.
    spec.microsecondsPerFrame = 50000;
    // Five colours, so that the index (x / 3 + y + k) % 5 reaches every entry. Entry 4, 0x123456,
    // is the one the run-length delta test paints.
    spec.palette = {0x000000, 0xff0000, 0x00ff00, 0x0000ff, 0x123456};
    // Plain24 frames hold the colour bytes themselves, while the palette codings hold one index
    // byte per pixel.
    const int bytesPerPixel = coding == avi::Coding::Plain24 ? 3 : 1;
    for (int k = 0; k < frames; ++k) {
        QByteArray pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // For example, row 0 of frame 0 in a frame 7 pixels wide reads 0,0,0,1,1,1,2.
                // Frame 1 adds one to each index, and each row down adds one more.
                const int index = (x / 3 + y + k) % 5; // runs of three for the run-length coder
                if (bytesPerPixel == 1) {
                    pixels.append(char(index));
                } else {
                    const quint32 rgb = spec.palette.at(index);
                    // The bytes go out blue, green, red; for 0x123456 that is 0x56, 0x34, 0x12.
                    pixels.append(char(rgb & 0xff)).append(char(rgb >> 8 & 0xff)).append(char(rgb >> 16));
                }
            }
        }
        spec.frames.append(pixels);
    }
    return spec;
}

// Uses the same formula as Stripes and sets the alpha byte to 0xff, which is the form of every
// decoded pixel whatever the coding.
quint32 Expected(const avi::ClipSpec& spec, int frame, int x, int y)
{
    return 0xff000000u | spec.palette.at((x / 3 + y + frame) % 5);
}

void Put32(QByteArray* bytes, int at, quint32 value)
{
    // Writes in little-endian order, the byte order of RIFF sizes and bitmap header fields. There
    // must be four bytes at the offset.
    qToLittleEndian(value, bytes->data() + at);
}

// The offset of the first occurrence of a four-letter id; the test fails without one.
int Find(const QByteArray& bytes, const char* id)
{
    // Gives -1 when the id is absent. The EXPECT records the failure, but the caller still
    // receives -1.
    const int at = bytes.indexOf(QByteArray(id, 4));
    EXPECT_GE(at, 0) << id;
    return at;
}

} // namespace

TEST(AviClip, ReadsEveryCodingItPlays)
{
    const struct
    {
        avi::Coding coding;
        int width, height;
    } cases[] = {{avi::Coding::Plain8, 7, 5}, {avi::Coding::Rle8, 31, 4}, {avi::Coding::Plain24, 5, 3}};
    for (const auto& c : cases) {
        // Failure messages are tagged with the coding's integer value.
        SCOPED_TRACE(int(c.coding));
        const avi::ClipSpec spec = Stripes(c.coding, c.width, c.height, 3);
        const AviClip clip = AviClip::parse(avi::writeClip(spec));
        ASSERT_TRUE(clip.isValid()) << clip.error().toStdString();
        EXPECT_EQ(clip.width(), c.width);
        EXPECT_EQ(clip.height(), c.height);
        EXPECT_EQ(clip.frameCount(), 3);
        EXPECT_EQ(clip.microsecondsPerFrame(), 50000);
        for (int k = 0; k < 3; ++k) {
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x)
                    ASSERT_EQ(clip.frame(k).at(y * c.width + x), Expected(spec, k, x, y))
                        << k << " " << x << "," << y;
            }
        }
    }
}

TEST(AviClip, RunLengthFrameDrawsOverTheFrameBefore)
{
    // Frame 2 moves past the first line and two pixels in, then paints one pixel.
    avi::ClipSpec spec = Stripes(avi::Coding::Rle8, 6, 2, 1);
    // This clip has one frame; a second frame chunk is spliced in by hand below.
    QByteArray bytes = avi::writeClip(spec);
    const QByteArray delta("\x00\x02\x02\x01\x01\x04\x00\x01", 8); // move (2, 1), one pixel of 4, end
    // Here movi is the offset of the list type id. The LIST size field is the four bytes before
    // it, and the LIST id starts eight bytes before it.
    const int movi = bytes.indexOf("movi");
    ASSERT_GE(movi, 0);
    const int listStart = movi - 8;
    const QByteArray frame = avi::chunk("00dc", delta);
    // Inserts the new chunk right after the first one. movi + 4 skips the list type, then come the
    // first chunk's 8-byte header and its size, read at movi + 8.
    bytes.insert(movi + 4 + 8 + qFromLittleEndian<quint32>(bytes.constData() + movi + 8), frame);
    // First the LIST size and then the RIFF size (file length minus the 8-byte RIFF header) must
    // grow by the inserted chunk. The damaged-size cases below show that sizes which disagree with
    // the data are refused.
    Put32(&bytes, listStart + 4,
          qFromLittleEndian<quint32>(bytes.constData() + listStart + 4) + frame.size());
    Put32(&bytes, 4, quint32(bytes.size() - 8));
    const AviClip clip = AviClip::parse(bytes);
    ASSERT_TRUE(clip.isValid()) << clip.error().toStdString();
    ASSERT_EQ(clip.frameCount(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Bottom row first: the move up by one reaches the top row (y = 0).
            const quint32 want = (x == 2 && y == 0) ? 0xff123456u : Expected(spec, 0, x, y);
            EXPECT_EQ(clip.frame(1).at(y * 6 + x), want) << x << "," << y;
        }
    }
}

TEST(AviClip, PlainFrameStoredTopDown)
{
    const avi::ClipSpec spec = Stripes(avi::Coding::Plain8, 4, 3, 1);
    QByteArray bytes = avi::writeClip(spec);
    const int strf = Find(bytes, "strf");
    // strf + 8 skips the chunk header, and the bitmap header's height is 8 bytes further on, after
    // its size and width words. The writer's positive height 3 becomes -3, which flips the row
    // order.
    Put32(&bytes, strf + 8 + 8, quint32(-3)); // height -3: the first stored row is the top
    const AviClip clip = AviClip::parse(bytes);
    ASSERT_TRUE(clip.isValid()) << clip.error().toStdString();
    // With the order flipped, the first decoded row comes from stored row 0, which the writer
    // filled with the bottom row, y = 2.
    for (int x = 0; x < 4; ++x) // the writer stored the bottom row first
        EXPECT_EQ(clip.frame(0).at(x), Expected(spec, 0, x, 2));
}

TEST(AviClip, RefusesWhatItDoesNotPlay)
{
    // The offsets are taken once from the undamaged clip. Each case damages a fresh copy, so the
    // same offsets hold for every case.
    const QByteArray good = avi::writeClip(Stripes(avi::Coding::Rle8, 8, 4, 2));
    // +8 steps past each chunk's id and size to its data. The strh data begins with the stream
    // type, and the strf data begins with the bitmap header.
    const int strh = Find(good, "strh") + 8;
    // Offsets in the bitmap info header, as the standard lays it out: width at 4, height at 8, bit
    // count at 14, compression at 16, colours used at 32.
    const int strf = Find(good, "strf") + 8;
    // This movi already points at the first frame chunk. So movi + 4 is that chunk's size, movi +
    // 8 is its first data byte (an RLE8 run count, which 200 pushes past the 8-pixel line), and
    // movi - 4 is the "movi" id itself.
    const int movi = Find(good, "movi") + 4;
    const struct
    {
        const char* what;
        std::function<void(QByteArray*)> damage;
    } cases[] = {
        {"not a clip", [](QByteArray* b) { (*b)[0] = 'X'; }},
        {"empty", [](QByteArray* b) { b->clear(); }},
        {"riff longer than the file", [](QByteArray* b) { Put32(b, 4, quint32(b->size())); }},
        {"sound stream", [&](QByteArray* b) { b->replace(strh, 4, "auds"); }},
        {"compressed other than RLE8", [&](QByteArray* b) { Put32(b, strf + 16, 2); }},
        {"16-bit pixels", [&](QByteArray* b) { (*b)[strf + 14] = 16; }},
        {"zero width", [&](QByteArray* b) { Put32(b, strf + 4, 0); }},
        {"too wide", [&](QByteArray* b) { Put32(b, strf + 4, AviClip::kMaxSide + 1); }},
        {"huge height", [&](QByteArray* b) { Put32(b, strf + 8, 0x7fffffff); }},
        {"most negative height", [&](QByteArray* b) { Put32(b, strf + 8, 0x80000000u); }},
        {"palette longer than its chunk", [&](QByteArray* b) { Put32(b, strf + 32, 200); }},
        {"palette of 257 colours", [&](QByteArray* b) { Put32(b, strf + 32, 257); }},
        {"bitmap header past its chunk", [&](QByteArray* b) { Put32(b, strf, 4000); }},
        {"frame chunk past the list", [&](QByteArray* b) { Put32(b, movi + 4, 0x7ffffff0); }},
        {"no frame list", [&](QByteArray* b) { b->replace(movi - 4, 4, "xxxx"); }},
        {"run past the line", [&](QByteArray* b) { (*b)[movi + 8] = char(200); }},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the undamaged bytes, so the damage never adds up
        // across cases.
        QByteArray bytes = good;
        c.damage(&bytes);
        const AviClip clip = AviClip::parse(bytes);
        EXPECT_FALSE(clip.isValid()) << c.what;
        // Every damaged input must report Damaged; in this file Missing comes only from load() of
        // a path that is not a file.
        EXPECT_EQ(clip.status(), AviClip::Status::Damaged) << c.what;
        EXPECT_FALSE(clip.error().isEmpty()) << c.what;
    }
}

TEST(AviClip, CapsFrameCountAndDecodedSize)
{
    // Empty frame chunks cost nothing to store but repeat a whole picture each.
    avi::ClipSpec many = Stripes(avi::Coding::Plain8, 2, 2, 1);
    QByteArray manyBytes = avi::writeClip(many);
    const QByteArray empty = avi::chunk("00db", QByteArray());
    const int movi = Find(manyBytes, "movi");
    // The empty chunks are inserted at the start of the list. kMaxFrames of them plus the real
    // frame make one frame more than the cap.
    manyBytes.insert(movi + 4, empty.repeated(AviClip::kMaxFrames));
    // An empty chunk is only its 8-byte header, so the list and RIFF sizes grow by empty.size()
    // times kMaxFrames.
    Put32(&manyBytes, movi - 4,
          qFromLittleEndian<quint32>(manyBytes.constData() + movi - 4) + empty.size() * AviClip::kMaxFrames);
    Put32(&manyBytes, 4, quint32(manyBytes.size() - 8));
    const AviClip tooMany = AviClip::parse(manyBytes);
    EXPECT_FALSE(tooMany.isValid());
    // The error text must contain the cap's own number.
    EXPECT_TRUE(tooMany.error().contains(QString::number(AviClip::kMaxFrames)))
        << tooMany.error().toStdString();

    // Full-size pictures: 4 MiB each decoded, so 17 of them pass the 64 MiB cap.
    avi::ClipSpec big;
    big.width = AviClip::kMaxSide;
    big.height = AviClip::kMaxSide;
    big.coding = avi::Coding::Rle8;
    big.palette = {0x000000};
    // A single frame of palette index 0 in every pixel.
    big.frames = {QByteArray(big.width * big.height, '\0')};
    QByteArray bigBytes = avi::writeClip(big);
    const int bigMovi = Find(bigBytes, "movi");
    // Twenty empty "00dc" chunks, each repeating the whole picture. With the real frame that makes
    // 21 pictures, more than the 17 at which the cap is passed.
    bigBytes.insert(bigMovi + 4, avi::chunk("00dc", QByteArray()).repeated(20));
    // 8 * 20, because each empty chunk is only its 8-byte header.
    Put32(&bigBytes, bigMovi - 4, qFromLittleEndian<quint32>(bigBytes.constData() + bigMovi - 4) + 8 * 20);
    Put32(&bigBytes, 4, quint32(bigBytes.size() - 8));
    const AviClip tooBig = AviClip::parse(bigBytes);
    EXPECT_FALSE(tooBig.isValid());
    EXPECT_FALSE(tooBig.error().isEmpty());
}

TEST(AviClip, MissingAndDamagedFilesAreTold)
{
    QTemporaryDir folder;
    EXPECT_EQ(AviClip::load(folder.filePath(QStringLiteral("none.avi"))).status(), AviClip::Status::Missing);
    EXPECT_EQ(AviClip::load(folder.path()).status(), AviClip::Status::Missing); // a folder is no clip file
    QFile bad(folder.filePath(QStringLiteral("bad.avi")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Sixteen bytes: a RIFF header whose size of 0x10 claims more than the 8 bytes that follow it,
    // then "AVI " and "junk".
    bad.write("RIFF\x10\0\0\0AVI junk", 16);
    bad.close();
    const AviClip damaged = AviClip::load(bad.fileName());
    EXPECT_EQ(damaged.status(), AviClip::Status::Damaged);
    EXPECT_FALSE(damaged.error().isEmpty());
}

// Truncations and random changes of real clips: every outcome is a playable clip within
// the caps or an error with a text; never a crash (the sanitizer build runs this too).
TEST(AviClip, SurvivesTruncatedAndMutatedFiles)
{
    // One generated seed per coding, plus the shipped clip.
    QVector<QByteArray> seeds = {avi::writeClip(Stripes(avi::Coding::Rle8, 13, 6, 3)),
                                 avi::writeClip(Stripes(avi::Coding::Plain8, 5, 4, 2)),
                                 avi::writeClip(Stripes(avi::Coding::Plain24, 3, 3, 2))};
    const QByteArray shipped = ReadAll(QStringLiteral(ALMARIN_SOURCE_DIR "/data/Search.avi"));
    ASSERT_FALSE(shipped.isEmpty());
    seeds.append(shipped);

    int refused = 0;
    // A failing ASSERT inside this lambda returns only from the lambda, but it still marks the
    // test as failed.
    const auto check = [&](const QByteArray& bytes) {
        const AviClip clip = AviClip::parse(bytes);
        if (!clip.isValid()) {
            ++refused;
            ASSERT_FALSE(clip.error().isEmpty());
            return;
        }
        ASSERT_GE(clip.width(), 1);
        ASSERT_LE(clip.width(), AviClip::kMaxSide);
        ASSERT_GE(clip.height(), 1);
        ASSERT_LE(clip.height(), AviClip::kMaxSide);
        ASSERT_GE(clip.frameCount(), 1);
        ASSERT_LE(clip.frameCount(), AviClip::kMaxFrames);
        for (int k = 0; k < clip.frameCount(); ++k)
            ASSERT_EQ(clip.frame(k).size(), clip.width() * clip.height());
    };

    // A fixed seed, so the same mutations are made on every run.
    std::mt19937 random(20261213);
    for (const QByteArray& seed : std::as_const(seeds)) {
        // Limits the cuts to about 600 per seed: a 60000-byte clip is cut every 100 bytes, and a
        // clip under 1200 bytes at every length.
        const int step = std::max(1, int(seed.size() / 600));
        for (int length = 0; length < seed.size(); length += step)
            check(seed.left(length));
        // Header words set to the values that break size arithmetic.
        for (int at = 0; at + 4 <= std::min<int>(seed.size(), 400); at += 2) {
            for (quint32 value : {0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0xfffffff8u}) {
                QByteArray mutant = seed;
                Put32(&mutant, at, value);
                check(mutant);
            }
        }
        for (int round = 0; round < 1500; ++round) {
            QByteArray mutant = seed;
            // Changes one to eight random bytes per mutant, 1500 mutants per seed.
            const int changes = 1 + int(random() % 8);
            for (int i = 0; i < changes; ++i)
                mutant[int(random() % mutant.size())] = char(random() & 0xff);
            check(mutant);
        }
    }
    // At least one input must be refused, so the error branch of check is exercised too.
    EXPECT_GT(refused, 0);
}

TEST(ShippedClip, IsWhatTheGeneratorWrites)
{
    QTemporaryDir folder;
    QProcess tool;
    tool.start(QStringLiteral(MAKE_SEARCH_CLIP_PROGRAM), {folder.path()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QByteArray shipped = ReadAll(QStringLiteral(ALMARIN_SOURCE_DIR "/data/Search.avi"));
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_TRUE(shipped == ReadAll(folder.filePath(QStringLiteral("Search.avi"))));

    // A second run leaves the file alone.
    QProcess again;
    again.start(QStringLiteral(MAKE_SEARCH_CLIP_PROGRAM), {folder.path()});
    ASSERT_TRUE(again.waitForFinished(60000));
    // Only the exit code is checked here; the file left in place is not compared again.
    EXPECT_NE(again.exitCode(), 0);
}

TEST(ShippedClip, PlaysAMovingPicture)
{
    const AviClip clip = AviClip::load(QStringLiteral(ALMARIN_SOURCE_DIR "/data/Search.avi"));
    ASSERT_TRUE(clip.isValid()) << clip.error().toStdString();
    EXPECT_GE(clip.frameCount(), 8);
    // Frame 0 and the middle frame must differ, so the clip moves instead of repeating one
    // picture.
    EXPECT_NE(clip.frame(0), clip.frame(clip.frameCount() / 2));
}
